/*
 * Checks that a slider turns touch positions into whole percents and that a radio group keeps a
 * single button selected. Both fixtures build their widgets in SetUp and record what the listeners
 * report, in log and picked, so the tests can compare the exact order of events as well as the
 * final state. Changes made by code are told apart from changes made by a finger through what
 * these records leave out.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/radio_button.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_fixture.h"

using stage::RadioButton;
using stage::RadioButtonGroup;
using stage::Slider;
using stage::Vec2;

namespace {

// A track 200 x 20 centred at (240, 400): x 140..340. The thumb is 30 x 30.
class SliderTest : public UiTest {
  protected:
    void SetUp() override {
        picture("track.png", 200, 20);
        picture("bar.png", 200, 20);
        picture("thumb.png", 30, 30);
        picture("thumb_down.png", 30, 30);
        auto s = Slider::create();
        s->loadBarTexture("track.png");
        s->loadSlidBallTextures("thumb.png", "thumb_down.png", "");
        s->loadProgressBarTexture("bar.png");
        s->setPosition(Vec2(240, 400));
        s->addEventListener([this](Slider* sl, Slider::EventType t) {
            // Indexed by the event's numeric value, so the names must stay in the order of the
            // enum. An entry pairs the event with the percent at that moment, such as "changed
            // 75".
            const char* names[] = {"changed", "down", "up", "cancel"};
            log.push_back(std::string(names[int(t)]) + " " + std::to_string(sl->getPercent()));
        });
        slider = scene_->add(s);
    }
    Slider* slider = nullptr;
    std::vector<std::string> log;
};

TEST_F(SliderTest, PercentFollowsTheTouchAlongTheTrack) {
    struct Case {
        float x;
        int percent;
    };
    // The percent is (x - 140) / 200 * 100, rounded: 339 gives 99.5 and so 100, and 151 gives 5.5
    // and so 6.
    const Case cases[] = {{140, 0}, {190, 25}, {240, 50}, {339, 100}, {340, 100}, {151, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        // No case expects 77, so a tap that had no effect would fail the check.
        slider->setPercent(77);
        tap({c.x, 400});
        EXPECT_EQ(slider->getPercent(), c.percent);
        // The thumb sits at the rounded percent and not under the finger: a touch at 151 is 11
        // along the track, but 6 percent puts the thumb at 12.
        EXPECT_FLOAT_EQ(slider->thumb()->getPositionX(), 200.f * float(c.percent) / 100);
        EXPECT_FLOAT_EQ(slider->progressBar()->getBoundingBox().size.width,
                        200.f * float(c.percent) / 100);
    }
    tap({100, 400});  // beside the track: no change
    EXPECT_EQ(slider->getPercent(), 6);
}

TEST_F(SliderTest, EventsComeInOrderAndDragsClampAtTheEnds) {
    down({240, 400});
    EXPECT_EQ(slider->thumb()->getPictureName(), "thumb_down.png");
    move({290, 430});  // off the track vertically still drags
    move({500, 400});  // past the end
    up({500, 400});
    EXPECT_EQ(slider->thumb()->getPictureName(), "thumb.png");
    // The percent is already updated when "down" is raised. The lift at 500 leaves it at 100, so
    // "up" comes without another "changed".
    EXPECT_EQ(log, (std::vector<std::string>{"down 50", "changed 50", "changed 75", "changed 100",
                                             "up 100"}));
    log.clear();
    down({150, 400});
    move({100, 400});
    platform().events().cancelAllTouches();
    // A cancelled touch keeps the value reached by the drag; it does not go back to the percent
    // from before the touch.
    EXPECT_EQ(log, (std::vector<std::string>{"down 5", "changed 5", "changed 0", "cancel 0"}));
    EXPECT_EQ(slider->getPercent(), 0);
}

TEST_F(SliderTest, SetPercentClampsAndShowsInTheDump) {
    for (auto [in, out] : {std::pair{-5, 0}, {0, 0}, {42, 42}, {100, 100}, {150, 100}}) {
        slider->setPercent(in);
        EXPECT_EQ(slider->getPercent(), out) << in;
    }
    slider->setPercent(30);
    stage::NodeInfo info;
    slider->inspect(info);
    EXPECT_EQ(info.type, "Slider");
    EXPECT_TRUE(info.hasPercent);
    EXPECT_FLOAT_EQ(info.percent, 30);
    EXPECT_TRUE(log.empty());  // only the finger raises events
    slider->setEnabled(false);
    // Enabled, the slider would go to 50 here.
    tap({240, 400});
    EXPECT_EQ(slider->getPercent(), 30);
}

class RadioTest : public UiTest {
  protected:
    void SetUp() override {
        picture("off.png", 40, 40);
        picture("on.png", 40, 40);
        group = scene_->add(RadioButtonGroup::create());
        for (int i = 0; i < 3; ++i) {
            auto* r = scene_->add(RadioButton::create("off.png", "on.png"), 0, i);
            // The buttons stand at y 600, 500 and 400 for the indexes 0, 1 and 2; the taps below
            // aim at these heights.
            r->setPosition(Vec2(100, 600 - 100 * float(i)));
            group->addRadioButton(r);
            radios.push_back(r);
        }
        group->addEventListener([this](RadioButton* b, int index) {
            picked.push_back(index);
            EXPECT_EQ(b, radios[size_t(index)]);
        });
    }
    // Reads the state from the buttons themselves and not from the group, so the two can be
    // checked against each other.
    std::vector<bool> selected() const {
        std::vector<bool> out;
        for (auto* r : radios) {
            stage::NodeInfo info;
            r->inspect(info);
            EXPECT_TRUE(info.hasSelected);
            out.push_back(info.selected);
        }
        return out;
    }
    RadioButtonGroup* group = nullptr;
    std::vector<RadioButton*> radios;
    std::vector<int> picked;
};

TEST_F(RadioTest, SelectingOneDeselectsTheOthers) {
    EXPECT_EQ(group->getSelectedButtonIndex(), -1);
    group->setSelectedButton(0);
    EXPECT_EQ(selected(), (std::vector<bool>{true, false, false}));
    tap({100, 400});
    EXPECT_EQ(group->getSelectedButtonIndex(), 2);
    EXPECT_EQ(selected(), (std::vector<bool>{false, false, true}));
    tap({100, 500});
    tap({100, 500});  // already selected: no new event
    EXPECT_EQ(selected(), (std::vector<bool>{false, true, false}));
    // Only the two taps that changed the selection are recorded; the earlier setSelectedButton(0)
    // raised no event.
    EXPECT_EQ(picked, (std::vector<int>{2, 1}));
    // Selecting a button directly also goes through the group, which deselects button 1.
    radios[0]->setSelected(true);
    EXPECT_EQ(selected(), (std::vector<bool>{true, false, false}));
    auto* shown = radios[0]->getChildren().front().get();
    EXPECT_EQ(dynamic_cast<stage::Sprite*>(shown)->getPictureName(), "on.png");
    // A drag off the button selects nothing.
    swipe({100, 400}, {300, 400}, 3);
    EXPECT_EQ(group->getSelectedButtonIndex(), 0);
}

TEST_F(RadioTest, ARemovedButtonLeavesTheGroup) {
    group->setSelectedButton(2);
    radios[1]->removeFromParent();  // destroyed
    EXPECT_EQ(group->getNumberOfRadioButtons(), 2u);
    // The selection stays with the same button, whose index drops from 2 to 1. From here on
    // radios[1] dangles, so selected() must not be called.
    EXPECT_EQ(group->getSelectedButtonIndex(), 1);
    EXPECT_EQ(group->getRadioButtonByIndex(1), radios[2]);
    EXPECT_EQ(group->getRadioButtonByIndex(5), nullptr);
}

}  // namespace
