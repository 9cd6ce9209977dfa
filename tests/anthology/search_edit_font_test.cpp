/*
 * Checks that focusing any of the three search boxes sets its font size back to 40, whichever poem
 * kind is stored. Each kind gets a fresh app start, with the kind written before the search screen
 * is built.
 */
#include <gtest/gtest.h>

#include "anthology/anthology_fixture.h"

using namespace stage;

namespace {

class SearchEditFontTest : public AnthologyFixture {
  protected:
    // By walking the tree: a stored kind of 1 to 3 gives the kind label a box's tag.
    EditBox* boxTagged(int tag) {
        EditBox* found = nullptr;
        node_query::forEach(platform().director().getRunningScene(), [&](Node& n) {
            auto* box = dynamic_cast<EditBox*>(&n);
            // The cast passes over a label with the same tag, and the first match is kept.
            if (box && !found && box->getTag() == tag) {
                found = box;
            }
        });
        return found;
    }
};

TEST_F(SearchEditFontTest, EditingABoxResetsItsOwnFontWhateverKindIsStored) {
    for (int kind : {0, 1, 2, 3}) {
        SCOPED_TRACE(kind);
        startToMenu();
        settings().setIntegerForKey("game120_user_typeid", kind);
        platform().director().replaceScene(Game120SearchSence::createScene());
        ASSERT_TRUE(waitForScreen("Game120SearchSence"));
        for (int tag : {1, 2, 3}) {
            EditBox* box = boxTagged(tag);
            ASSERT_NE(box, nullptr) << tag;
            // A size other than 40, so that the check below can tell a reset from a box left
            // alone.
            box->setFontSize(12);
            ASSERT_TRUE(session().focus(std::to_string(tag)));
            session().frame();
            EXPECT_EQ(box->getFontSize(), 40) << "box " << tag;
        }
        stop();
    }
}

}  // namespace
