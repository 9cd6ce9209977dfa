/*
 * Tests a scrolling list whose items are either added one by one or made on demand by a data
 * source, and holds several checks to the same results for both. The fixture builds a list at a
 * fixed place, so the screen points in the touch tests follow from item size and margin: rows
 * start 110 apart. Selection events and button clicks gather in shared records, which have to be
 * cleared between cases that compare them. Later tests cover recycling, changing data, the state
 * dump and the scroll bar, down to which frames are drawn.
 */
#include "platform/ui/list_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "driver/node_query.h"
#include "driver/state_dump.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_fixture.h"

using stage::Button;
using stage::ListView;
using stage::ScrollView;
using stage::Size;
using stage::Vec2;
using stage::Widget;

namespace {

// A vertical list 200 x 300 with its bottom-left corner at (100, 100) and ten
// items 200 x 100, 10 apart: the container is 1090 high and starts at the top,
// so item 0 covers y 300..400, item 1 190..290 and item 2 80..180 (clipped at 100).
// DataSource: the same containers with a button, made by a data source as
// the list needs them.
enum class Items { Plain, Buttons, ButtonsInContainers, DataSource };

class ListViewTest : public UiTest {
  protected:
    // Adds the finished list to the scene, which keeps it, and returns a plain pointer. Items are
    // 200 x 100 in a vertical list and 100 x 60 in a horizontal one, whatever the view size; the
    // picture matches, so a bare button fills its slot.
    ListView* makeList(Items kind, ListView::Direction dir = ListView::Direction::Vertical,
                       Size view = Size(200, 300), int count = 10, float margin = 10) {
        picture("item.png", dir == ListView::Direction::Vertical ? 200 : 100,
                dir == ListView::Direction::Vertical ? 100 : 60);
        auto list = ListView::create();
        list->setDirection(dir);
        list->setContentSize(view);
        list->setAnchorPoint(Vec2(0, 0));
        list->setPosition(Vec2(100, 100));
        list->setItemsMargin(margin);
        const Size itemSize(dir == ListView::Direction::Vertical ? 200 : 100,
                            dir == ListView::Direction::Vertical ? 100 : 60);
        // The list gets the count and one item size up front, so it can work out a row's slot
        // without making the row. The callback captures this, so the list must not ask for rows
        // once the fixture is gone.
        if (kind == Items::DataSource) {
            list->setDataSource(count, itemSize, [this, itemSize](ssize_t i, auto reuse) {
                return sourceRow(int(i), std::move(reuse), itemSize);
            });
        }
        for (int i = 0; i < count && kind != Items::DataSource; ++i) {
            auto b = Button::create("item.png");
            // i is copied into the handler; a reference would be to a loop variable that no longer
            // exists when the click comes.
            b->addClickEventListener([this, i](Widget*) { clicks.push_back(i); });
            if (kind == Items::Buttons) {
                list->pushBackCustomItem(b);
                continue;
            }
            auto w = Widget::create();
            w->setContentSize(itemSize);
            // For plain items the button made above is simply dropped, so such a list records no
            // clicks.
            if (kind == Items::ButtonsInContainers) {
                b->setPosition(Vec2(itemSize.width / 2, itemSize.height / 2));
                w->addChild(b);
            }
            list->pushBackCustomItem(w);
        }
        // S marks the press on an item and E the lift that completes the selection, followed by
        // the index: a tap on item 0 gives S0E0.
        list->addEventListener([this](ListView* l, ListView::EventType t) {
            events += (t == ListView::EventType::SelectedItemStart ? "S" : "E") +
                      std::to_string(l->getCurSelectedIndex());
        });
        return scene_->add(list);
    }

    // A container with a button that reports its index; a reused row gets a
    // new click handler and keeps its button.
    std::shared_ptr<Widget> sourceRow(int index, std::shared_ptr<Widget> reuse, Size size) {
        // Counts calls, those with a reused row included, so made - reused is the number of rows
        // built from nothing.
        ++made;
        reused += reuse ? 1 : 0;
        std::shared_ptr<Widget> row = reuse;
        if (!row) {
            row = Widget::create();
            row->setContentSize(size);
            auto b = Button::create("item.png");
            b->setPosition(Vec2(size.width / 2, size.height / 2));
            row->addChild(b, 0, 1);
        }
        // Tag 1 is how the button is found again in a recycled row, so it has to survive reuse;
        // the cast relies on no other child having that tag.
        auto* b = static_cast<Button*>(row->getChildByTag(1));
        // The old handler carried the row's former index; a click through it would report the
        // wrong item.
        b->addClickEventListener([this, index](Widget*) { clicks.push_back(index); });
        b->setTag(1);
        // Records the index the row was last filled for, which lets tests check that a recycled
        // row sits in the right slot.
        row->setName(std::to_string(index));
        return row;
    }

    // The indices of the rows the list holds as nodes, in order.
    static std::vector<ssize_t> madeRows(ListView* list) {
        std::vector<ssize_t> out;
        for (const auto& child : list->getInnerContainer()->getChildren()) {
            out.push_back(list->getIndex(static_cast<Widget*>(child.get())));
        }
        // With recycling, the order of the children need not follow the indices, so sorting makes
        // the result comparable.
        std::sort(out.begin(), out.end());
        return out;
    }

    std::string events;
    std::vector<int> clicks;
    int made = 0, reused = 0;
};

// start is the press, moves the points between and end the lift. An S in events without an E is a
// press that turned into a drag.
struct SelectCase {
    const char* name;
    Vec2 start;
    std::vector<Vec2> moves;
    Vec2 end;
    const char* events;
    bool clicked;  // item 0's button reports a click
};

TEST_F(ListViewTest, SelectionEndsOnlyWhenTheFingerLiftsOnTheSameItemWithoutDragging) {
    // The wobble stays within 4 of the start on either axis and still counts as a tap, while moves
    // of 20 or more are drags. Returning to the start does not undo a drag, and a sideways drag
    // cancels even in a vertical list. y 295 falls between item 1 (190..290) and item 0
    // (300..400); y 90 is on item 2 but below the view's edge at 100.
    const SelectCase cases[] = {
        {"tap", {200, 350}, {}, {200, 350}, "S0E0", true},
        {"wobble under the threshold",
         {200, 350},
         {{204, 354}, {197, 347}},
         {203, 352},
         "S0E0",
         true},
        {"swipe up", {200, 350}, {{200, 370}, {200, 410}}, {200, 410}, "S0", false},
        {"sideways drag", {200, 350}, {{230, 350}}, {230, 350}, "S0", false},
        {"drag away and back", {200, 350}, {{200, 380}, {200, 350}}, {200, 350}, "S0", false},
        {"gap between items", {200, 295}, {}, {200, 295}, "", false},
        {"item part outside the view", {200, 90}, {}, {200, 90}, "", false},
    };
    for (Items kind :
         {Items::Plain, Items::Buttons, Items::ButtonsInContainers, Items::DataSource}) {
        const bool buttons = kind != Items::Plain;
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " (item kind " + std::to_string(int(kind)) + ")");
            scene_->removeAllChildren();
            events.clear();
            clicks.clear();
            // A new list for each case puts the offset back at the top, since the drags scroll it.
            makeList(kind);
            down(c.start);
            for (Vec2 m : c.moves) {
                frames(1);
                move(m);
            }
            up(c.end);
            frames(1);
            EXPECT_EQ(events, c.events);
            if (buttons) {
                EXPECT_EQ(clicks, c.clicked ? std::vector<int>{0} : std::vector<int>{});
            }
        }
    }
}

TEST_F(ListViewTest, SwipeScrollsWithTheFingerAndSelectsNothing) {
    ListView* list = makeList(Items::Buttons);
    // Ten items of 100 and nine gaps of 10.
    EXPECT_FLOAT_EQ(list->getInnerContainerSize().height, 1090);
    // The container's y runs from -790 at the top of the list to 0 at its end, and a finger moving
    // up raises it.
    EXPECT_FLOAT_EQ(list->getInnerContainerPosition().y, 300 - 1090);
    swipe({200, 250}, {200, 310}, 4);
    EXPECT_FLOAT_EQ(list->getInnerContainerPosition().y, 300 - 1090 + 60);
    frames(10);  // inertia carries on after the lift
    EXPECT_GT(list->getInnerContainerPosition().y, 300 - 1090 + 60);
    // The press at y 250 was on item 1 (190..290), so its start is reported, but the drag keeps
    // the end from following.
    EXPECT_EQ(events, "S1");
    EXPECT_TRUE(clicks.empty());
}

struct JumpCase {
    const char* name;
    ssize_t index;
    // ratio is a point in the view and anchor the point of the item to be placed there, both as
    // fractions with 1 at the top.
    Vec2 ratio, anchor;
    float offsetY;
};

TEST_F(ListViewTest, JumpToItemPlacesTheItemAndStaysInTheScrollRange) {
    for (Items kind : {Items::Plain, Items::DataSource}) {
        SCOPED_TRACE(int(kind));
        // Item 5 spans 440..540 in the 1090-high container. Centring puts 490 at 150, giving -340;
        // aligning the tops puts 540 at 300, giving -240. Item 0 would need 150 - 1040 = -890 and
        // item 9 would need 150 - 50 = 100, so they stop at the ends of the range, -790 and 0. An
        // index out of range leaves the list at its start.
        const JumpCase cases[] = {
            {"centre of item 5", 5, {0.5f, 0.5f}, {0.5f, 0.5f}, 150 - 490},
            {"top of item 5 at the top", 5, {0.5f, 1}, {0.5f, 1}, 300 - 540},
            {"first item clamps to the top", 0, {0.5f, 0.5f}, {0.5f, 0.5f}, -790},
            {"last item clamps to the bottom", 9, {0.5f, 0.5f}, {0.5f, 0.5f}, 0},
            {"index past the end stays", 10, {0.5f, 0.5f}, {0.5f, 0.5f}, -790},
            {"negative index stays", -1, {0.5f, 0.5f}, {0.5f, 0.5f}, -790},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            scene_->removeAllChildren();
            ListView* list = makeList(kind);
            list->jumpToItem(c.index, c.ratio, c.anchor);
            EXPECT_FLOAT_EQ(list->getInnerContainerPosition().y, c.offsetY);
        }
        // Checks the same jump through world positions, independently of the offset arithmetic in
        // the table.
        ListView* list = makeList(kind);
        list->jumpToItem(5, {0.5f, 0.5f}, {0.5f, 0.5f});
        EXPECT_FLOAT_EQ(list->getItem(5)->worldBoundingBox().midY(),
                        list->worldBoundingBox().midY());
        scene_->removeAllChildren();
    }
}

TEST_F(ListViewTest, HorizontalListLaysOutFromTheLeftCentredOnItsHeight) {
    for (Items kind : {Items::Plain, Items::DataSource}) {
        SCOPED_TRACE(int(kind));
        scene_->removeAllChildren();
        events.clear();
        ListView* list = makeList(kind, ListView::Direction::Horizontal, Size(300, 200), 5, 25);
        // Five items of 100 and four gaps of 25 make 600.
        EXPECT_EQ(list->getInnerContainerSize(), Size(600, 200));
        for (ssize_t i = 0; i < 5; ++i) {
            stage::Rect box = list->getItem(i)->getBoundingBox();
            EXPECT_FLOAT_EQ(box.minX(), float(i) * 125);
            // (200 - 60) / 2 centres an item on the height of the view.
            EXPECT_FLOAT_EQ(box.minY(), 70);
        }
        list->jumpToItem(2, {0.5f, 0.5f}, {0.5f, 0.5f});
        // Item 2's centre lies at 2 * 125 + 50 = 300 in the container and has to come to 150, the
        // middle of the view.
        EXPECT_FLOAT_EQ(list->getInnerContainerPosition().x, -150);
        EXPECT_FLOAT_EQ(list->getItem(2)->worldBoundingBox().midX(),
                        list->worldBoundingBox().midX());
        // A horizontal swipe scrolls and selects nothing; a tap then selects.
        swipe({250, 200}, {150, 200}, 4);
        // The finger goes 100 to the left, taking the container from -150 to -250, still inside
        // the range that ends at 300 - 600 = -300. The press was on item 2, so S2 is recorded
        // without an E.
        EXPECT_FLOAT_EQ(list->getInnerContainerPosition().x, -250);
        EXPECT_EQ(events, "S2");
    }
}

TEST_F(ListViewTest, InsertAndRemoveRelayOutTheItems) {
    picture("tall.png", 200, 100);
    picture("short.png", 200, 40);
    auto list = ListView::create();
    list->setContentSize(Size(200, 300));
    list->setItemsMargin(5);
    std::vector<Widget*> made;
    for (const char* pic : {"tall.png", "tall.png", "tall.png"}) {
        auto b = Button::create(pic);
        made.push_back(b.get());
        list->pushBackCustomItem(b);
    }
    auto s = Button::create("short.png");
    Widget* shortItem = s.get();
    list->insertCustomItem(s, 1);
    // Walks down from the container's top edge and checks that each item starts 5 below the one
    // before. ASSERT_EQ returns from this lambda alone, so a wrong order skips the measurements
    // but lets the test go on.
    auto expectStacked = [&](const std::vector<Widget*>& order) {
        ASSERT_EQ(list->getItems(), order);
        float top = list->getInnerContainerSize().height;
        float total = 0;
        for (Widget* w : order) {
            EXPECT_FLOAT_EQ(w->getBoundingBox().maxY(), top);
            EXPECT_FLOAT_EQ(w->getBoundingBox().minX(), 0);
            top = w->getBoundingBox().minY() - 5;
            total += w->getContentSize().height;
        }
        // n items have n - 1 gaps. The empty list needs its own branch because size() - 1 is
        // unsigned and would wrap.
        total += order.empty() ? 0 : 5 * float(order.size() - 1);
        // The container does not shrink below the view. Four items give 3 * 100 + 40 + 3 * 5 =
        // 355; after removeItem(0) the content is 250, so the container is 300 high and its offset
        // 0.
        EXPECT_FLOAT_EQ(list->getInnerContainerSize().height, std::max(total, 300.f));
        EXPECT_FLOAT_EQ(list->getInnerContainerPosition().y,
                        300 - list->getInnerContainerSize().height);
    };
    expectStacked({made[0], shortItem, made[1], made[2]});
    EXPECT_EQ(list->getIndex(shortItem), 1);
    list->removeItem(0);
    expectStacked({shortItem, made[1], made[2]});
    list->removeItem(7);  // no such item
    expectStacked({shortItem, made[1], made[2]});
    list->insertCustomItem(Button::create("tall.png"), 99);  // past the end: appended
    EXPECT_EQ(list->itemCount(), 4u);
    list->removeAllItems();
    expectStacked({});
    EXPECT_EQ(list->getInnerContainer()->getChildrenCount(), 0u);
}

TEST_F(ListViewTest, ItemsOutsideTheViewAreNotOnscreenNorTouchable) {
    for (Items kind : {Items::ButtonsInContainers, Items::DataSource}) {
        SCOPED_TRACE(int(kind));
        scene_->removeAllChildren();
        events.clear();
        clicks.clear();
        ListView* list = makeList(kind);
        Size window(480, 800);
        EXPECT_TRUE(node_query::isOnscreen(*list->getItem(0), window));
        EXPECT_TRUE(node_query::isOnscreen(*list->getItem(1), window));
        EXPECT_FALSE(node_query::isOnscreen(*list->getItem(5), window));
        EXPECT_TRUE(list->getItem(2)->hitTest({200, 150}));
        // Item 2 reaches down to y 80 but the view ends at 100, so this point is on the item and
        // still not touchable.
        EXPECT_FALSE(list->getItem(2)->hitTest({200, 90}));
        // With a data source, getItem gives null for a row that is not made. Centring item 5
        // brings rows 4..6 into view, so the check on item 0 below needs kSpareRows to be at least
        // 4.
        list->jumpToItem(5, {0.5f, 0.5f}, {0.5f, 0.5f});
        EXPECT_TRUE(node_query::isOnscreen(*list->getItem(5), window));
        // Item 0 now spans y 750..850, partly within the 800-high window, so it is the list's
        // clipping that makes it offscreen.
        EXPECT_FALSE(node_query::isOnscreen(*list->getItem(0), window));
        tap({200, 250});
        EXPECT_EQ(events, "S5E5");
        EXPECT_EQ(clicks, std::vector<int>{5});
        // A hidden list takes no touches.
        list->setVisible(false);
        tap({200, 250});
        EXPECT_EQ(events, "S5E5");
    }
}

}  // namespace

namespace {

// A data source of 1000 rows in the 300-high view: rows 0..2 are in view.
TEST_F(ListViewTest, ADataSourceMakesOnlyTheRowsInViewAndRecyclesTheRest) {
    ListView* list =
        makeList(Items::DataSource, ListView::Direction::Vertical, Size(200, 300), 1000);
    const ssize_t spare = ListView::kSpareRows;
    EXPECT_EQ(list->itemCount(), 1000u);
    EXPECT_FLOAT_EQ(list->getInnerContainerSize().height, 1000 * 110 - 10);
    std::vector<ssize_t> expected;
    // At the start of the list there are no rows before row 0, so the spares lie on the far side
    // alone.
    for (ssize_t i = 0; i <= 2 + spare; ++i) {
        expected.push_back(i);
    }
    EXPECT_EQ(madeRows(list), expected);
    // The first row past the spares belongs to the count but has no node, so callers of getItem
    // must expect null.
    EXPECT_EQ(list->getItem(2 + spare + 1), nullptr);
    // Far down: the rows there, each in its slot and named for its index.
    list->jumpToItem(500, {0.5f, 0.5f}, {0.5f, 0.5f});
    std::vector<ssize_t> around = madeRows(list);
    ASSERT_FALSE(around.empty());
    // Centring row 500 leaves 100 of the view above and below it: a gap of 10 and then 90 of row
    // 499 or 501.
    EXPECT_EQ(around.front(), 499 - spare);
    EXPECT_EQ(around.back(), 501 + spare);
    for (ssize_t i : around) {
        Widget* row = list->getItem(i);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->getName(), std::to_string(i));
        // The slot follows from the index alone: row i starts 110 * i below the container's top.
        EXPECT_FLOAT_EQ(row->getBoundingBox().maxY(),
                        list->getInnerContainerSize().height - float(i) * 110);
    }
    EXPECT_FLOAT_EQ(list->getItem(500)->worldBoundingBox().midY(), list->worldBoundingBox().midY());
    // A tap there selects the row under the finger; its button reports it.
    tap({200, 250});
    EXPECT_EQ(events, "S500E500");
    EXPECT_EQ(list->getCurSelectedIndex(), 500);
    EXPECT_EQ(clicks, std::vector<int>{500});
    // Swiping through a hundred rows keeps the nodes few: rows are reused.
    const int before = made;
    for (int n = 0; n < 40; ++n) {
        // A swipe carries the list 240 further down before any inertia, so 40 of them pass 9600 /
        // 110, about 87 rows.
        swipe({200, 150}, {200, 390}, 4);
        frames(2);
    }
    frames(200);
    EXPECT_GT(made - before, 50);
    // made counts calls, so this asks that more than half of them were given a row to recycle.
    EXPECT_GT(reused, made / 2);
    // A 300-high view can touch four rows at once, for example 5 of one, two whole ones and 65 of
    // a fourth, with three gaps of 10. Hence 3 + 1 besides the spares on both sides.
    EXPECT_LE(list->getInnerContainer()->getChildrenCount(), size_t(3 + 2 * spare + 1));
    for (ssize_t i : madeRows(list)) {
        EXPECT_EQ(list->getItem(i)->getName(), std::to_string(i));
    }
    // Every point of the view lies on a made row or in a gap between two.
    const float offset = -list->getInnerContainerPosition().y;
    // offset is how much of the container lies below the view's bottom edge, which is at y 100 on
    // screen, so fromTop is the sampled point's distance from the container's top. A distance of
    // 350 is slot 3 with 20 left over, on a row; 325 is slot 2 with 105 left over, in the gap, and
    // is skipped.
    for (float y = 100; y < 400; y += 5) {
        const float fromTop = list->getInnerContainerSize().height - (offset + (y - 100));
        const auto slot = ssize_t(fromTop / 110);
        if (fromTop - float(slot) * 110 < 100) {
            EXPECT_NE(list->getItem(slot), nullptr) << y;
        }
    }
}

TEST_F(ListViewTest, ADataSourceFollowsItsDataWhenItChanges) {
    ListView* list = makeList(Items::DataSource, ListView::Direction::Vertical, Size(200, 300), 50);
    // Puts the top of row 20 at the view's top edge, y 400 on screen, so the tap at y 350 lands on
    // it.
    list->jumpToItem(20, {0.5f, 1}, {0.5f, 1});
    const float offset = list->getInnerContainerPosition().y;
    tap({200, 350});
    ASSERT_EQ(list->getCurSelectedIndex(), 20);
    // An item before the selection: the selection moves with its item.
    list->insertDataItem(3);
    EXPECT_EQ(list->itemCount(), 51u);
    EXPECT_EQ(list->getCurSelectedIndex(), 21);
    list->removeItem(0);
    EXPECT_EQ(list->getCurSelectedIndex(), 20);
    // Here the selected row itself goes, so there is no item left to follow and the selection
    // becomes -1. One insertion and two removals take 50 rows to 49.
    list->removeItem(20);
    EXPECT_EQ(list->getCurSelectedIndex(), -1);
    EXPECT_EQ(list->itemCount(), 49u);
    // New data: every row is made again; the top stays where it was.
    made = 0;
    list->reloadData(30);
    EXPECT_EQ(list->itemCount(), 30u);
    EXPECT_GT(made, 0);
    // y plus height is the container's top edge measured from the view's bottom; holding it fixed
    // keeps the rows in view at the same indices. Row 20 at the view's top gave 300 + 20 * 110 =
    // 2500, and 30 rows are 3290 high, so y becomes -790.
    EXPECT_FLOAT_EQ(list->getInnerContainerPosition().y + list->getInnerContainerSize().height,
                    offset + 50 * 110 - 10);
    // Fewer rows than the offset reaches: the list rests at its end.
    list->reloadData(2);
    // Two rows take 210, less than the view, so there is nothing to scroll and the offset is 0.
    EXPECT_FLOAT_EQ(list->getInnerContainerPosition().y, 0);
    EXPECT_EQ(madeRows(list), (std::vector<ssize_t>{0, 1}));
    list->reloadData(0);
    EXPECT_TRUE(madeRows(list).empty());
    // Every child of the view removed: the rows go with the container and come back.
    list->reloadData(20);
    list->removeAllChildren();
    // The frame gives the list its chance to make the rows again before they are looked up. The
    // count comes from the data source and survives the removal.
    frames(1);
    EXPECT_EQ(list->itemCount(), 20u);
    EXPECT_EQ(madeRows(list).front(), 0);
    EXPECT_NE(list->getItem(0), nullptr);
    // Items added one by one take the place of the data source.
    list->pushBackCustomItem(Button::create("item.png"));
    // The two ways of filling a list do not mix: the first pushed item drops the source together
    // with its 20 rows.
    EXPECT_FALSE(list->hasDataSource());
    EXPECT_EQ(list->itemCount(), 1u);
    EXPECT_EQ(list->getInnerContainer()->getChildrenCount(), 1u);
}

TEST_F(ListViewTest, TheDumpGivesTheListsSizeAndEachRowsIndex) {
    ListView* list =
        makeList(Items::DataSource, ListView::Direction::Vertical, Size(200, 300), 57000);
    list->jumpToItem(30000, {0.5f, 0.5f}, {0.5f, 0.5f});
    const std::string dump = dumpState(platform(), "", false);
    EXPECT_NE(dump.find("\"type\":\"ListView\""), std::string::npos);
    EXPECT_NE(dump.find("\"items\":57000"), std::string::npos);
    EXPECT_NE(dump.find("\"index\":30000"), std::string::npos);
    // Row 0 is far from row 30000, so it has no node and must not show up in the dump.
    EXPECT_EQ(dump.find("\"index\":0,"), std::string::npos);
    // Only the rows near the view are nodes.
    size_t nodes = 0;
    // Counts nodes by their type field; searching again from at + 1 steps past the match just
    // found.
    for (size_t at = dump.find("\"type\":"); at != std::string::npos;
         at = dump.find("\"type\":", at + 1)) {
        ++nodes;
    }
    // Covers the whole dump, so the button inside a row counts besides the row itself.
    EXPECT_LT(nodes, 40u);
}

TEST_F(ListViewTest, TheScrollBarShowsWhereTheViewIsAndFadesWhenStill) {
    ListView* list = makeList(Items::DataSource, ListView::Direction::Vertical, Size(200, 300), 10);
    list->setScrollBarPositionFromCorner(Vec2(7, 7));
    // At the top the thumb touches the track's top, 7 from the corner.
    stage::Rect thumb = list->scrollBarThumb();
    EXPECT_FLOAT_EQ(thumb.midX(), 200 - 7);
    EXPECT_FLOAT_EQ(thumb.maxY(), 300 - 7);
    // The track is 300 less 7 at either end, 286, and the thumb takes the share of it that the
    // view takes of the 1090-high content, about 78.7.
    EXPECT_FLOAT_EQ(thumb.size.height, (300 - 14) * 300.f / 1090);
    list->jumpToBottom();
    EXPECT_FLOAT_EQ(list->scrollBarThumb().minY(), 7);
    EXPECT_FLOAT_EQ(list->scrollBarOpacity(), 1);
    // With 0.025 s to a frame this waits out the hold and the fade, with two frames over for
    // rounding.
    frames(int((ScrollView::kScrollBarHold + ScrollView::kScrollBarFade) / 0.025) + 2);
    EXPECT_FLOAT_EQ(list->scrollBarOpacity(), 0);
    // Moving the list brings the faded bar back to full opacity at once.
    swipe({200, 260}, {200, 200}, 3);  // back up from the bottom
    EXPECT_FLOAT_EQ(list->scrollBarOpacity(), 1);
    // A horizontal list's bar runs along its bottom edge; a list that fits has none.
    ListView* wide =
        makeList(Items::DataSource, ListView::Direction::Horizontal, Size(300, 200), 5, 25);
    wide->setScrollBarPositionFromCorner(Vec2(7, 7));
    EXPECT_FLOAT_EQ(wide->scrollBarThumb().midY(), 7);
    EXPECT_FLOAT_EQ(wide->scrollBarThumb().minX(), 7);
    ListView* fits = makeList(Items::DataSource, ListView::Direction::Vertical, Size(200, 300), 2);
    // Two rows need 210 of the 300, so nothing can scroll and the bar has neither length nor
    // opacity.
    EXPECT_FLOAT_EQ(fits->scrollBarThumb().size.height, 0);
    EXPECT_FLOAT_EQ(fits->scrollBarOpacity(), 0);
}

}  // namespace

// Frames skip drawing when no node changed, yet the scroll bar fades by the
// clock: after any move the list must be drawn through the fade, then rest.
TEST_F(ListViewTest, AMovedListIsDrawnUntilItsBarHasFadedAndThenNoMore) {
    auto& director = platform().director();
    struct Case {
        const char* what;
        std::function<void(ListView*)> move;
    };
    // The moves come to rest in different ways: the jump is there at once, the fling leaves the
    // finger with speed, and the last one pulls a list that is already at its top past the edge,
    // which bouncing allows.
    const std::vector<Case> cases = {
        {"jump",
         [](ListView* l) {
             l->jumpToItem(500, {0.5f, 0.5f}, {0.5f, 0.5f});
         }},
        {"slow drag",
         [this](ListView*) {
             swipe({200, 150}, {200, 250}, 20);
         }},
        {"fling",
         [this](ListView*) {
             swipe({200, 150}, {200, 350}, 2);
         }},
        {"bounce past the top",
         [this](ListView*) {
             swipe({200, 350}, {200, 150}, 5);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ListView* list =
            makeList(Items::DataSource, ListView::Direction::Vertical, Size(200, 300), 1000);
        list->setBounceEnabled(true);
        // Gives the new list a few frames to be drawn, so the count below starts from one at rest.
        frames(3);
        auto drawn = director.framesDrawn();
        frames(10);
        ASSERT_EQ(director.framesDrawn(), drawn) << "a still list is not drawn";
        c.move(list);
        // Read after the move, because the loop compares each frame with the one before it.
        float shown = list->scrollBarOpacity();
        Vec2 at = list->getInnerContainerPosition();
        int fading = 0;
        // 240 frames are 6 s, which has to outlast the movement, the hold and the fade together.
        for (int f = 0; f < 240; ++f) {
            drawn = director.framesDrawn();
            frames(1);
            const float opacity = list->scrollBarOpacity();
            const Vec2 p = list->getInnerContainerPosition();
            // A frame that changed the bar or the offset must have been drawn. The converse is not
            // asked: a frame may be drawn without either changing.
            if (opacity != shown || p != at) {
                EXPECT_GT(director.framesDrawn(), drawn) << "frame " << f << " was not drawn";
            }
            fading += opacity > 0 && opacity < 1 ? 1 : 0;
            shown = opacity;
            at = p;
        }
        EXPECT_EQ(shown, 0) << "the bar has faded out";
        // Frames at partial opacity show that the bar faded in steps and did not jump from 1 to 0.
        // One fewer is accepted, since a step may land exactly on an end value.
        EXPECT_GE(fading, int(ScrollView::kScrollBarFade / 0.025) - 1);
        drawn = director.framesDrawn();
        frames(40);
        EXPECT_EQ(director.framesDrawn(), drawn) << "once faded, the list rests";
        // Removed before the next case builds its own list in the same place, where both would
        // otherwise lie under the finger.
        list->removeFromParent();
        frames(1);
    }
}
