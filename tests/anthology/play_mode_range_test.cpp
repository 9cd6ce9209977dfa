#include <gtest/gtest.h>

#include <climits>

#include "anthology/anthology_fixture.h"
#include "anthology/game120_play_set_sence.h"
#include "platform/ui/radio_button.h"

namespace {

// A stored play mode may be anything (damage, a hand edit, another version):
// the screen shows one outside 0-2 as "once" and never stores one outside.
class PlayModeRangeTest : public AnthologyFixture {};

TEST_F(PlayModeRangeTest, AStoredModeOutOfRangeShowsAsOnceAndConfirmsAsOnce) {
    startToMenu();
    const struct {
        int stored;
        int shown;
    } cases[] = {{7, 0}, {-1, 0}, {3, 0}, {INT_MAX, 0}, {INT_MIN, 0}, {2, 2}, {1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        settings().setIntegerForKey("game120_user_selected_play_type", c.stored);
        platform().director().replaceScene(Game120PlaySetSence::createScene(1));
        ASSERT_TRUE(waitForScreen("Game120PlaySetSence"));
        auto* group = firstOf<stage::RadioButtonGroup>();
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->getSelectedButtonIndex(), c.shown);
        ASSERT_TRUE(session().tapNode("game120_playset_btn_ok.png"));
        EXPECT_EQ(settings().getIntegerForKey("game120_user_selected_play_type"), c.shown);
        ASSERT_TRUE(waitForScreen("Game120DetailSence"));
    }
}

}  // namespace
