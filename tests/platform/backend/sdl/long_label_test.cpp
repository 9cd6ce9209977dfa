// Labels far larger than the window: what shows of them is drawn as sharply
// as a short label, the text is laid out once, and only the part in view is
// rendered.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/backend/sdl/sdl_test_support.h"
#include "platform/base/utf8.h"
#include "platform/scene/label.h"

using namespace stage;

namespace {

const std::string kVerse = "床前明月光，疑是地上霜。举头望明月，低头思故乡。";

std::string verses(size_t characters) {
    std::string text;
    while (stage::utf8::length(text) < characters) {
        text += kVerse;
    }
    return stage::utf8::prefix(text, characters);
}

struct LongCase {
    const char* what;
    size_t characters;
    Size box;
};

const LongCase kLongCases[] = {
    // 8 characters a line: some 2,500 lines, ten times what one texture holds.
    {"wrapped", 20000, Size(170, 0)},
    // One line some 400,000 pixels wide.
    {"one line", 20000, Size()},
};

std::shared_ptr<Label> topLeftLabel(const std::string& text, Size box, int height) {
    auto label = Label::createWithSystemFont(text, "Arial", 20, box);
    label->setAnchorPoint(Vec2(0, 1));
    label->setPosition(Vec2(4, float(height) - 4));
    return label;
}

}  // namespace

class LongLabelTest : public SdlTest {
  protected:
    std::vector<SDL_Color> frame() {
        std::vector<SDL_Color> pixels;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                pixels.push_back(at(x, y));
            }
        }
        return pixels;
    }
};

TEST_F(LongLabelTest, WhatShowsOfAHugeLabelIsDrawnAsTheSameTextInAShortOne) {
    std::vector<LongCase> cases(std::begin(kLongCases), std::end(kLongCases));
    // A box smaller than the text: only what fits of it shows.
    cases.push_back({"fixed box", 20000, Size(170, 250)});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Enough of the same text to fill the window.
        auto shortScene = scene();
        shortScene->addChild(topLeftLabel(verses(400), c.box, kHeight));
        draw(*shortScene);
        const std::vector<SDL_Color> expected = frame();
        auto longScene = scene();
        auto label = topLeftLabel(verses(c.characters), c.box, kHeight);
        longScene->addChild(label);
        if (c.box.height == 0) {
            ASSERT_GT(std::max(label->getContentSize().width, label->getContentSize().height),
                      10.0f * sdl::TextRenderer::kMaxTexture / 4);
        }
        draw(*longScene);
        const std::vector<SDL_Color> shown = frame();
        int ink = 0, differ = 0;
        for (size_t i = 0; i < shown.size(); ++i) {
            ink += !near(expected[i], kBlack, 40);
            differ += !near(expected[i], shown[i], 40);
        }
        EXPECT_GT(ink, 1000) << "the short label draws text";
        EXPECT_LT(differ, ink / 50) << "of " << ink << " pixels of ink";
    }
}

TEST_F(LongLabelTest, AHugeLabelScrolledThroughIsLaidOutOnceAndHoldsOnlyAboutTheViewRendered) {
    for (const auto& c : kLongCases) {
        SCOPED_TRACE(c.what);
        auto s = scene();
        auto label = topLeftLabel(verses(c.characters), c.box, kHeight);
        s->addChild(label);
        const long layouts = backend().text().layoutsMade();
        for (int i = 0; i < 30; ++i) {
            // A brisk scroll along the label's long side.
            Vec2 p = label->getPosition();
            label->setPosition(c.box.width > 0 ? Vec2(p.x, p.y + 45) : Vec2(p.x - 45, p.y));
            draw(*s);
        }
        EXPECT_LE(backend().text().layoutsMade() - layouts, 1);
        // The view and a margin round it, not the label's millions of texels.
        EXPECT_LE(backend().text().cachedTexels(), long(kWidth + 512) * (kHeight + 512));
        int ink = countOther(kBlack, Rect(0, 0, kWidth, kHeight));
        EXPECT_GT(ink, 1000) << "still drawn after the scroll";
    }
}
