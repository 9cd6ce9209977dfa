/*
 * Checks that the second collection's play-mode screen and slider work from their own pictures,
 * texts and settings key. The screen test follows one path: a stored mode is shown, changed and
 * confirmed, and the app goes on to that collection's reader.
 */
#include <gtest/gtest.h>

#include "ancient/game630_detail_sence.h"
#include "ancient/game630_play_set_sence.h"
#include "anthology/anthology_fixture.h"
#include "platform/ui/radio_button.h"
#include "reader/progress_slider.h"

namespace {

// The second collection's play-mode screen is the same screen on its own
// pictures, texts and key, returning to its own reader.
class PlaySetTwinsTest : public AnthologyFixture {};

TEST_F(PlaySetTwinsTest, AncientPlayModeUsesItsOwnNamesAndReturnsToItsReader) {
    startToMenu();
    settings().setIntegerForKey("game630_user_selected_play_type", 1);
    platform().director().replaceScene(Game630PlaySetSence::createScene(5));
    ASSERT_TRUE(waitForScreen("Game630PlaySetSence"));
    EXPECT_EQ(Game630PlaySetSence::id, 5);
    EXPECT_NE(session().findTouchableNode("game630_playset_bg.png"), nullptr);
    // Finding the node by its text shows that the mode's caption can be touched as well.
    EXPECT_NE(session().findTouchableNode("单首循环"), nullptr);
    auto* group = firstOf<stage::RadioButtonGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->getSelectedButtonIndex(), 1);

    ASSERT_TRUE(session().tapNode("game630_playset_radio_off.png"));  // loop all, drawn last
    ASSERT_TRUE(session().tapNode("game630_playset_btn_ok.png"));
    EXPECT_EQ(settings().getIntegerForKey("game630_user_selected_play_type"), 2);
    // The default of -1 comes back only if the key holds nothing else, so confirming here has not
    // written the first collection's mode.
    EXPECT_EQ(settings().getIntegerForKey("game120_user_selected_play_type", -1), -1);
    // Read before the wait: loop all is now stored, so a clip that ends during the fade could move
    // the reader to another poem.
    EXPECT_EQ(Game630DetailSence::shiCiId, 5);  // its 1 s clip may end before the fade does
    EXPECT_TRUE(waitForScreen("Game630DetailSence"));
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
