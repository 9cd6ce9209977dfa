#include "platform/ui/list_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/node_query.h"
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
enum class Items { Plain, Buttons, ButtonsInContainers };

class ListViewTest : public UiTest {
  protected:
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
        for (int i = 0; i < count; ++i) {
            auto b = Button::create("item.png");
            b->addClickEventListener([this, i](Widget*) { clicks.push_back(i); });
            if (kind == Items::Buttons) {
                list->pushBackCustomItem(b);
                continue;
            }
            auto w = Widget::create();
            w->setContentSize(itemSize);
            if (kind == Items::ButtonsInContainers) {
                b->setPosition(Vec2(itemSize.width / 2, itemSize.height / 2));
                w->addChild(b);
            }
            list->pushBackCustomItem(w);
        }
        list->addEventListener([this](ListView* l, ListView::EventType t) {
            events += (t == ListView::EventType::SelectedItemStart ? "S" : "E") +
                      std::to_string(l->getCurSelectedIndex());
        });
        return scene_->add(list);
    }

    std::string events;
    std::vector<int> clicks;
};

struct SelectCase {
    const char* name;
    Vec2 start;
    std::vector<Vec2> moves;
    Vec2 end;
    const char* events;
    bool clicked;  // item 0's button reports a click
};

TEST_F(ListViewTest, SelectionEndsOnlyWhenTheFingerLiftsOnTheSameItemWithoutDragging) {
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
    for (Items kind : {Items::Plain, Items::Buttons, Items::ButtonsInContainers}) {
        const bool buttons = kind != Items::Plain;
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " (item kind " + std::to_string(int(kind)) + ")");
            scene_->removeAllChildren();
            events.clear();
            clicks.clear();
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
    EXPECT_FLOAT_EQ(list->getInnerContainerSize().height, 1090);
    EXPECT_FLOAT_EQ(list->getInnerContainerPosition().y, 300 - 1090);
    swipe({200, 250}, {200, 310}, 4);
    EXPECT_FLOAT_EQ(list->getInnerContainerPosition().y, 300 - 1090 + 60);
    frames(10);  // inertia carries on after the lift
    EXPECT_GT(list->getInnerContainerPosition().y, 300 - 1090 + 60);
    EXPECT_EQ(events, "S1");
    EXPECT_TRUE(clicks.empty());
}

struct JumpCase {
    const char* name;
    ssize_t index;
    Vec2 ratio, anchor;
    float offsetY;
};

TEST_F(ListViewTest, JumpToItemPlacesTheItemAndStaysInTheScrollRange) {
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
        ListView* list = makeList(Items::Plain);
        list->jumpToItem(c.index, c.ratio, c.anchor);
        EXPECT_FLOAT_EQ(list->getInnerContainerPosition().y, c.offsetY);
    }
    ListView* list = makeList(Items::Plain);
    list->jumpToItem(5, {0.5f, 0.5f}, {0.5f, 0.5f});
    EXPECT_FLOAT_EQ(list->getItem(5)->worldBoundingBox().midY(), list->worldBoundingBox().midY());
}

TEST_F(ListViewTest, HorizontalListLaysOutFromTheLeftCentredOnItsHeight) {
    ListView* list = makeList(Items::Plain, ListView::Direction::Horizontal, Size(300, 200), 5, 25);
    EXPECT_EQ(list->getInnerContainerSize(), Size(600, 200));
    for (ssize_t i = 0; i < 5; ++i) {
        stage::Rect box = list->getItem(i)->getBoundingBox();
        EXPECT_FLOAT_EQ(box.minX(), float(i) * 125);
        EXPECT_FLOAT_EQ(box.minY(), 70);
    }
    list->jumpToItem(2, {0.5f, 0.5f}, {0.5f, 0.5f});
    EXPECT_FLOAT_EQ(list->getInnerContainerPosition().x, -150);
    EXPECT_FLOAT_EQ(list->getItem(2)->worldBoundingBox().midX(), list->worldBoundingBox().midX());
    // A horizontal swipe scrolls and selects nothing; a tap then selects.
    swipe({250, 200}, {150, 200}, 4);
    EXPECT_FLOAT_EQ(list->getInnerContainerPosition().x, -250);
    EXPECT_EQ(events, "S2");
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
        total += order.empty() ? 0 : 5 * float(order.size() - 1);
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
    ListView* list = makeList(Items::ButtonsInContainers);
    Size window(480, 800);
    EXPECT_TRUE(node_query::isOnscreen(*list->getItem(0), window));
    EXPECT_TRUE(node_query::isOnscreen(*list->getItem(1), window));
    EXPECT_FALSE(node_query::isOnscreen(*list->getItem(5), window));
    EXPECT_TRUE(list->getItem(2)->hitTest({200, 150}));
    EXPECT_FALSE(list->getItem(2)->hitTest({200, 90}));
    list->jumpToItem(5, {0.5f, 0.5f}, {0.5f, 0.5f});
    EXPECT_TRUE(node_query::isOnscreen(*list->getItem(5), window));
    EXPECT_FALSE(node_query::isOnscreen(*list->getItem(0), window));
    tap({200, 250});
    EXPECT_EQ(events, "S5E5");
    EXPECT_EQ(clicks, std::vector<int>{5});
    // A hidden list takes no touches.
    list->setVisible(false);
    tap({200, 250});
    EXPECT_EQ(events, "S5E5");
}

}  // namespace
