/*
 * Checks where the search screen and the reader put their nodes and how these look, against fixed
 * numbers. Each test brings up a screen, finds nodes in the running scene by picture, text or tag,
 * and hands them to expectPlaced, which turns design numbers into window points and scales. The
 * single-node lookups give null when nothing fits, and expectPlaced reports that as a failure. A
 * screen must be up before a lookup, since the helpers read whatever scene is running at that
 * moment.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ancient/ancient_fixture.h"
#include "platform/platform.h"
#include "platform/system/text_store.h"

namespace {

// The ancient-poem screens on a 900 x 1600 window: every place is in % of
// the window and every scale stretches by 1.875 across and 2 up.
class AncientLayoutTest : public AncientFixture {
  protected:
    // The window must stay 900 x 1600, since expectPlaced has its factors written in. A fatal
    // failure here keeps the test body from running.
    void SetUp() override {
        AncientFixture::SetUp();
        start(fixtureDir(), kEpoch, 900, 1600);
        ASSERT_TRUE(waitForScreen("MenuSence"));
    }

    struct Place {
        float x, y, scaleX, scaleY;
    };
    // {50, 86, 0.4, 0.4} must come out at (450, 1376) with scales 0.75 and 0.8. A null node ends
    // only this helper, not the calling test.
    void expectPlaced(const stage::Node* node, Place p) {
        ASSERT_NE(node, nullptr);
        EXPECT_NEAR(node->getPosition().x, 900 * p.x / 100, 0.01);
        EXPECT_NEAR(node->getPosition().y, 1600 * p.y / 100, 0.01);
        EXPECT_FLOAT_EQ(node->getScaleX(), 1.875f * p.scaleX);
        EXPECT_FLOAT_EQ(node->getScaleY(), 2 * p.scaleY);
    }
    // Nodes come in the order forEach visits them, which the reader test relies on to tell its two
    // line pictures apart.
    std::vector<stage::Node*> withPicture(const std::string& picture) {
        std::vector<stage::Node*> found;
        node_query::forEach(platform().director().getRunningScene(), [&](stage::Node& n) {
            // A button's own face is not a node of the screen's.
            bool face = dynamic_cast<stage::Button*>(n.getParent()) != nullptr;
            // A face is left out as a sprite, so a button counts once, through its normal picture,
            // and onlyWithPicture can demand exactly one node.
            auto* s = face ? nullptr : dynamic_cast<stage::Sprite*>(&n);
            auto* b = dynamic_cast<stage::Button*>(&n);
            if ((s && s->getPictureName() == picture) || (b && b->normalPicture() == picture)) {
                found.push_back(&n);
            }
        });
        return found;
    }
    // A wrong count fails without stopping the test; with several matches the first is returned.
    stage::Node* onlyWithPicture(const std::string& picture) {
        auto found = withPicture(picture);
        EXPECT_EQ(found.size(), 1u) << picture;
        return found.empty() ? nullptr : found[0];
    }
    // The match must be exact, and when several labels carry the text the last one visited wins.
    stage::Label* labelOf(const std::string& text) {
        stage::Label* found = nullptr;
        node_query::forEach(platform().director().getRunningScene(), [&](stage::Node& n) {
            auto* l = dynamic_cast<stage::Label*>(&n);
            found = l && l->getString() == text ? l : found;
        });
        return found;
    }
    std::string textOf(const char* key) { return platform().texts().valueForKey(key); }
    template <class T>
    T* childWithTag(int tag) {
        // Looks at direct children only. The type is tested along with the tag because tags repeat
        // across types: on the search screen 1 and 2 each belong to a button and to an edit box.
        stage::Layer* layer = screen<stage::Layer>();
        for (auto& c : layer ? layer->getChildren() : kNoChildren) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && c->getTag() == tag) {
                return t;
            }
        }
        return nullptr;
    }
};

TEST_F(AncientLayoutTest, TheSearchScreen) {
    platform().director().replaceScene(Game630SearchSence::createScene());
    ASSERT_TRUE(waitForScreen("Game630SearchSence"));

    stage::Node* background = onlyWithPicture("game630_search_bg.png");
    expectPlaced(background, {50, 50, 1, 1});
    EXPECT_EQ(background->getLocalZOrder(), -1);
    expectPlaced(onlyWithPicture("game630_search_title.png"), {50, 86, 0.4f, 0.4f});
    struct Button {
        const char* picture;
        float y;
        int tag;
    };
    for (const Button& b : {Button{"game630_search_btn_back.png", 72, 2},
                            Button{"game630_search_btn_search.png", 62, 1}}) {
        SCOPED_TRACE(b.picture);
        stage::Node* button = onlyWithPicture(b.picture);
        expectPlaced(button, {73, b.y, 0.75f, 0.75f});
        EXPECT_EQ(button->getTag(), b.tag);
    }
    struct Criterion {
        const char* caption;
        float y;
        int tag;
    };
    for (const Criterion& c :
         {Criterion{"game630_author", 74, 3}, Criterion{"game630_shiming", 67, 1},
          Criterion{"game630_shiju", 60, 2}}) {
        SCOPED_TRACE(c.caption);
        stage::Label* caption = labelOf(textOf(c.caption));
        expectPlaced(caption, {16, c.y, 0.5f, 0.5f});
        EXPECT_EQ(caption->getFontName(), "Arial");
        EXPECT_EQ(caption->getFontSize(), 36);
        EXPECT_EQ(caption->getColor(), stage::Color3B::black());
        auto* box = childWithTag<stage::EditBox>(c.tag);
        expectPlaced(box, {38, c.y, 0.5f, 0.5f});
        EXPECT_EQ(box->getContentSize(), stage::Size(290, 60));
        EXPECT_EQ(box->getFontSize(), 40);
    }
    stage::ListView* list = resultList();
    // The content size is the one before scaling: 460 x 350 covers 862.5 x 700 window points.
    expectPlaced(list, {50, 25, 1, 1});
    EXPECT_EQ(list->getContentSize(), stage::Size(460, 350));
    EXPECT_EQ(list->getAnchorPoint(), stage::Vec2(0.5f, 0.5f));
    EXPECT_EQ(list->getItemsMargin(), 2);
    EXPECT_TRUE(list->isBounceEnabled());
    stage::Label* count = labelOf("共 11 首");
    expectPlaced(count, {50.5f, 50.5f, 0.5f, 0.5f});
    EXPECT_EQ(count->getFontSize(), 44);
    EXPECT_EQ(count->getColor(), stage::Color3B::white());

    // An item: icon, title and author at fractions of the panel.
    stage::Widget* item = list->getItem(0);
    ASSERT_NE(item, nullptr);
    // Children are placed relative to the item, so these checks use its own size and leave out the
    // window's stretch: a text's scale across is plain 0.5 rather than 0.9375.
    stage::Size size = item->getContentSize();
    int texts = 0;
    for (auto& c : item->getChildren()) {
        stage::Vec2 at = c->getPosition();
        if (auto* icon = dynamic_cast<stage::Sprite*>(c.get());
            icon && icon->getPictureName() == "game630_search_listitem_icon.png") {
            EXPECT_NEAR(at.x, size.width * 0.08f, 0.01);
            EXPECT_NEAR(at.y, size.height * 0.5f, 0.01);
            EXPECT_FLOAT_EQ(icon->getScaleX(), 0.45f);
        } else if (auto* l = dynamic_cast<stage::Label*>(c.get())) {
            ++texts;
            float x = l->getString() == "春晓" ? 0.18f : 0.72f;
            EXPECT_NEAR(at.x, size.width * x, 0.01) << l->getString();
            EXPECT_NEAR(at.y, size.height * 0.5f, 0.01);
            EXPECT_EQ(l->getAnchorPoint(), stage::Vec2(0, 0.5f));
            EXPECT_FLOAT_EQ(l->getScaleX(), 0.5f);
            EXPECT_EQ(l->getFontSize(), 44);
            EXPECT_EQ(l->getColor(), stage::Color3B::black());
        }
    }
    // Without this count an item with no labels would pass the loop unchecked.
    EXPECT_EQ(texts, 2);
}

TEST_F(AncientLayoutTest, TheReaderAboveItsBar) {
    openAncientReader(1);
    stage::Node* background = onlyWithPicture("game630_detail_bg.png");
    expectPlaced(background, {50, 50, 1, 1});
    EXPECT_EQ(background->getLocalZOrder(), -1);
    stage::Label* title = labelOf("春晓");
    expectPlaced(title, {49, 85, 0.5f, 0.5f});
    stage::Label* author = labelOf("孟浩然");
    expectPlaced(author, {49, 78, 0.5f, 0.5f});
    EXPECT_EQ(author->getFontSize(), 50);
    for (stage::Label* l : {title, author}) {
        EXPECT_EQ(l->getFontName(), "Arial");
        EXPECT_EQ(l->getColor(), stage::Color3B::black());
    }

    // The same picture is used twice: the upper line at 46 % is met first, the lower at 15.5 %.
    auto lines = withPicture("game630_detail_line.png");
    ASSERT_EQ(lines.size(), 2u);
    expectPlaced(lines[0], {50.5f, 46, 0.82f, 0.1f});
    expectPlaced(lines[1], {50.5f, 15.5f, 0.85f, 0.1f});
    const char* tabs[] = {"yiwen", "zhushi", "shangxi", "zuozhe"};
    for (int tag = 1; tag <= 4; ++tag) {
        SCOPED_TRACE(tabs[tag - 1]);
        auto* tab = childWithTag<stage::Button>(tag);
        // Tags 1 to 4 put the tabs at 20, 40, 60 and 80 % across.
        expectPlaced(tab, {20.0f * float(tag), 18, 0.7f, 0.7f});
    }

    // left and bottom are percentages of the window, view is the visible size before scaling, and
    // box is the label's text box before its own half scale.
    struct Area {
        float left, bottom;
        stage::Size view;
        float fontSize;
        stage::Size box;
        stage::TextHAlign align;
    };
    const Area areas[] = {
        {7.5f, 47, {410, 200}, 49, {820, 1600}, stage::TextHAlign::Center},
        // A short page: its box as tall as the view (190 design points at half size).
        {10.5f, 21, {380, 190}, 36, {760, 380}, stage::TextHAlign::Left},
    };
    auto views = textAreas();
    ASSERT_EQ(views.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const Area& a = areas[i];
        stage::ScrollView* view = views[i];
        // The bounding box is in window points, so the first view must start at (67.5, 752) and
        // measure 768.75 x 400.
        stage::Rect box = view->worldBoundingBox();
        EXPECT_NEAR(box.minX(), 900 * a.left / 100, 0.01);
        EXPECT_NEAR(box.minY(), 1600 * a.bottom / 100, 0.01);
        EXPECT_NEAR(box.size.width, a.view.width * 1.875f, 0.01);
        EXPECT_NEAR(box.size.height, a.view.height * 2, 0.01);
        EXPECT_TRUE(view->isBounceEnabled());
        EXPECT_FALSE(view->isSwallowTouches());
        stage::Label* label = areaLabel(view);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getFontSize(), a.fontSize);
        EXPECT_EQ(label->getDimensions(), a.box);
        EXPECT_EQ(label->resolvedStyle().hAlign, a.align);
        EXPECT_EQ(label->resolvedStyle().vAlign, stage::TextVAlign::Top);
        // The label carries the half scale and the window's stretch together: 0.9375 across and 1
        // up.
        EXPECT_FLOAT_EQ(label->getScaleX(), 1.875f * 0.5f);
        EXPECT_FLOAT_EQ(label->getScaleY(), 1);
        EXPECT_EQ(label->getColor(), stage::Color3B::black());
    }
}

}  // namespace
