#include <gtest/gtest.h>

#include "anthology/anthology_fixture.h"
#include "anthology/game630_play_set_sence.h"
#include "anthology/progress_slider.h"
#include "platform/ui/radio_button.h"

namespace {

// The second collection's play-mode screen is the same screen on its own
// pictures, texts and key, returning through the factory its reader installs.
class PlaySetTwinsTest : public AnthologyFixture {
  protected:
    void TearDown() override {
        Game630PlaySetSence::readerFactory = nullptr;
        AnthologyFixture::TearDown();
    }
};

TEST_F(PlaySetTwinsTest, AncientPlayModeUsesItsOwnNamesAndReturnsToItsReader) {
    startToMenu();
    std::vector<int> returnedTo;
    Game630PlaySetSence::readerFactory = [&returnedTo](int poem) {
        returnedTo.push_back(poem);
        return Game120SearchSence::createScene();  // any screen stands in for the reader
    };
    settings().setIntegerForKey("game630_user_selected_play_type", 1);
    platform().director().replaceScene(Game630PlaySetSence::createScene(5));
    ASSERT_TRUE(waitForScreen("Game630PlaySetSence"));
    EXPECT_EQ(Game630PlaySetSence::id, 5);
    EXPECT_NE(session().findTouchableNode("game630_playset_bg.png"), nullptr);
    EXPECT_NE(session().findTouchableNode("单首循环"), nullptr);
    auto* group = firstOf<stage::RadioButtonGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->getSelectedButtonIndex(), 1);

    ASSERT_TRUE(session().tapNode("game630_playset_radio_off.png"));  // loop all, drawn last
    ASSERT_TRUE(session().tapNode("game630_playset_btn_ok.png"));
    EXPECT_EQ(returnedTo, std::vector<int>{5});
    EXPECT_EQ(settings().getIntegerForKey("game630_user_selected_play_type"), 2);
    EXPECT_EQ(settings().getIntegerForKey("game120_user_selected_play_type", -1), -1);
    EXPECT_TRUE(waitForScreen("Game120SearchSence"));
}

TEST_F(PlaySetTwinsTest, AncientSliderUsesItsOwnPictures) {
    start();
    auto slider = Game630SliderEx::create();
    ASSERT_NE(slider, nullptr);
    ASSERT_NE(slider->track(), nullptr);
    EXPECT_EQ(slider->track()->getPictureName(), "game630_sliderTrack.png");
    EXPECT_EQ(slider->thumb()->getPictureName(), "game630_sliderThumb.png");
    EXPECT_EQ(slider->progressBar()->getPictureName(), "game630_sliderProgress.png");
    slider->setRatio(0.5f);
    EXPECT_EQ(slider->getPercent(), 50);
}

}  // namespace
