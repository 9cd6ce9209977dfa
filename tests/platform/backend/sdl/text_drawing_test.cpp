// Labels: what measureText reports is where the text is drawn.
#include <gtest/gtest.h>

#include "platform/backend/sdl/font_library.h"
#include "platform/backend/sdl/sdl_test_support.h"
#include "platform/backend/sdl/text_layout.h"
#include "platform/scene/label.h"

using namespace stage;

struct LabelCase {
    const char* name;
    const char* text;
    float fontSize;
    Size box;
    float scale;
};

class LabelDrawingTest : public SdlTest, public ::testing::WithParamInterface<LabelCase> {};

TEST_P(LabelDrawingTest, InkLiesInsideTheMeasuredBox) {
    const LabelCase& c = GetParam();
    auto s = scene();
    auto label = Label::createWithSystemFont(c.text, "Arial", c.fontSize, c.box, TextHAlign::Center,
                                             TextVAlign::Center);
    label->setPosition(kWidth / 2.0f, kHeight / 2.0f);
    label->setScale(c.scale);
    s->addChild(label);
    draw(*s);
    Size size = label->getContentSize();
    ASSERT_GT(size.width, 0);
    ASSERT_GT(size.height, 0);
    Rect box = label->worldBoundingBox();
    int outside = 0;
    int inside = countOther(
        kBlack, Rect(box.minX() - 1, box.minY() - 1, box.size.width + 2, box.size.height + 2),
        &outside);
    EXPECT_EQ(outside, 0) << c.name;
    // Chinese glyphs are dense: a good share of the box is ink.
    EXPECT_GT(float(inside), 0.08f * box.size.width * box.size.height) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Labels, LabelDrawingTest,
                         ::testing::Values(LabelCase{"one_line", "正在加载", 24, Size(), 1},
                                           LabelCase{"scaled_twice", "诗词", 20, Size(), 2},
                                           LabelCase{"mixed_latin", "唐诗 100%", 18, Size(), 1},
                                           LabelCase{"wrapped_in_a_box",
                                                     "床前明月光疑是地上霜举头望明月低头思故乡", 20,
                                                     Size(120, 0), 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SdlTest, WrappingInsideABoxAddsLinesOfTheSameHeight) {
    TextStyle one{"Arial", 20, Size(), TextHAlign::Left, TextVAlign::Top};
    TextStyle boxed{"Arial", 20, Size(100, 0), TextHAlign::Left, TextVAlign::Top};
    std::string text = "床前明月光疑是地上霜";
    Size line = backend().measureText(one, "床");
    Size wide = backend().measureText(one, text);
    Size wrapped = backend().measureText(boxed, text);
    EXPECT_NEAR(wide.width, 10 * line.width, 2);
    EXPECT_LE(wrapped.width, 100);
    EXPECT_GE(wrapped.width, 4 * line.width);
    EXPECT_GT(wrapped.height, 1.9f * line.height);
    // A newline starts a line of its own.
    Size two = backend().measureText(one, "床前\n明月");
    EXPECT_NEAR(two.width, 2 * line.width, 2);
    EXPECT_GT(two.height, 1.9f * line.height);
    EXPECT_EQ(backend().measureText(one, "").width, 0);
}

// A reader lights one line of a long text with a label of that line alone,
// placed where the measurement says the line is: the long text must draw its
// lines there, at a scale whose face is rounded down too.
TEST_F(SdlTest, ALineOfALongTextIsDrawnWhereItsMeasurementPlacesIt) {
    const int lines = 16;
    std::string text;
    for (int i = 0; i < lines; ++i) {
        text += i ? "\n一" : "一";
    }
    const float scale = 0.45f;
    auto s = scene();
    auto whole = Label::createWithSystemFont(text, "Arial", 24, Size(60, 0), TextHAlign::Left,
                                             TextVAlign::Top);
    auto last = Label::createWithSystemFont("一", "Arial", 24, Size(60, 0), TextHAlign::Left,
                                            TextVAlign::Top);
    for (auto* l : {whole.get(), last.get()}) {
        l->setAnchorPoint(Vec2(0, 1));
        l->setScale(scale);
    }
    const float top = kHeight - 10;
    float fromTop = whole->getContentSize().height - last->getContentSize().height;
    whole->setPosition(20, top);
    last->setPosition(120, top - fromTop * scale);
    s->addChild(whole);
    s->addChild(last);
    draw(*s);
    // The lowest inked row of each label.
    auto lowestInk = [&](int x0, int x1) {
        for (int y = 0; y < kHeight; ++y) {
            for (int x = x0; x < x1; ++x) {
                if (at(x, y).r > 40) {
                    return y;
                }
            }
        }
        return -1;
    };
    int drawn = lowestInk(20, 100), placed = lowestInk(120, 200);
    ASSERT_GE(placed, 0);
    ASSERT_LT(placed, int(top - fromTop * scale));
    EXPECT_NEAR(drawn, placed, 1);
}

TEST_F(SdlTest, LargerWindowsGetSharperNotBlurrierText) {
    // Drawn at twice the scale, the text is rendered at twice the font size:
    // its ink has hard edges rather than a blur of half-tones.
    auto s = scene();
    auto label = Label::createWithSystemFont("明", "Arial", 20);
    label->setPosition(kWidth / 2.0f, kHeight / 2.0f);
    label->setScale(4);
    s->addChild(label);
    draw(*s);
    Rect box = label->worldBoundingBox();
    int solid = 0, grey = 0;
    for (int y = int(box.minY()); y < int(box.maxY()); ++y) {
        for (int x = int(box.minX()); x < int(box.maxX()); ++x) {
            int v = at(x, y).r;
            if (v > 230) {
                ++solid;
            } else if (v > 25) {
                ++grey;
            }
        }
    }
    EXPECT_GT(solid, 2 * grey);
}

TEST_F(SdlTest, MissingFontFileDrawsNothing) {
    auto s = scene();
    auto label = Label::createWithTTF("诗", "fonts/no-such-font.ttf", 30);
    label->setPosition(100, 100);
    s->addChild(label);
    draw(*s);
    EXPECT_EQ(countOther(kBlack, Rect(0, 0, kWidth, kHeight)), 0);
    // It still takes room, so layouts around it hold.
    EXPECT_GT(label->getContentSize().width, 0);
}

TEST_F(SdlTest, LabelColourIsTheTextColour) {
    auto s = scene();
    auto label = Label::createWithSystemFont("国", "Arial", 60);
    label->setPosition(100, 150);
    label->setTextColor(Color3B{255, 0, 0});
    s->addChild(label);
    draw(*s);
    Rect box = label->worldBoundingBox();
    int red = 0, other = 0;
    for (int y = int(box.minY()); y < int(box.maxY()); ++y) {
        for (int x = int(box.minX()); x < int(box.maxX()); ++x) {
            SDL_Color c = at(x, y);
            if (c.r > 200 && c.g < 30 && c.b < 30) {
                ++red;
            } else if (c.g > 40 || c.b > 40) {
                ++other;
            }
        }
    }
    EXPECT_GT(red, 200);
    EXPECT_EQ(other, 0);
}

TEST_F(SdlTest, WrappingKeepsClosingMarksOffALineStartAndOpeningMarksOffItsEnd) {
    sdl::FontLibrary fonts;
    TTF_Font* font = fonts.get(fonts.fileFor("Arial", false), 20);
    ASSERT_NE(font, nullptr);
    int em = sdl::lineWidth(font, "床");
    struct Case {
        const char* text;
        int chars;  // per line before the rule
    };
    for (Case c : {Case{"床前明月光。疑是地上霜", 5}, Case{"床前明月《光》疑是地上霜", 4},
                   Case{"一二三四五，，六七八九十", 5}}) {
        sdl::TextLayout layout = sdl::layoutText(font, c.text, em * c.chars + em / 2);
        ASSERT_GE(layout.lines.size(), 2u) << c.text;
        for (size_t i = 1; i < layout.lines.size(); ++i) {
            std::string first = layout.lines[i].substr(0, 3);
            EXPECT_NE(first, "。") << c.text;
            EXPECT_NE(first, "》") << c.text;
            EXPECT_NE(first, "，") << c.text;
        }
        for (const auto& line : layout.lines) {
            ASSERT_FALSE(line.empty()) << c.text;
            EXPECT_NE(line.substr(line.size() - 3), "《") << c.text;
        }
    }
}

// 𪭢 (an extension-plane character) is missing from the system face; the
// fallback fonts draw it. U+F0001 (private use) no font draws.
constexpr const char* kRare = "\xF0\xAA\xAD\xA2";
constexpr const char* kNoFont = "\xF3\xB0\x80\x81";

TEST_F(SdlTest, AGlyphTheFaceLacksComesFromAFallbackFace) {
    sdl::FontLibrary fonts;
    std::string file = fonts.fileFor("Arial", false);
    TTF_Font* primary = fonts.get(file, 20);
    ASSERT_NE(primary, nullptr);
    sdl::FaceChain chain{primary, fonts.fallbacksFor(file, 20)};
    ASSERT_FALSE(chain.fallbacks.empty()) << "no fallback font (Debian fonts-hanazono) found";
    std::string line = std::string("床") + kRare + "前";
    std::vector<sdl::GlyphRun> runs = sdl::splitRuns(chain, line);
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].face, primary);
    EXPECT_NE(runs[1].face, primary);
    EXPECT_TRUE(TTF_GlyphIsProvided32(runs[1].face, 0x2AB62));
    EXPECT_EQ(runs[1].text, kRare);
    EXPECT_EQ(runs[2].face, primary);
    // Glyphs no font has stay with the primary face, and text the primary
    // face draws is one run.
    EXPECT_EQ(sdl::splitRuns(chain, kNoFont).front().face, primary);
    EXPECT_EQ(sdl::splitRuns(chain, "床前明月光").size(), 1u);
    // The fallback glyph takes the room of about one character.
    int em = sdl::lineWidth(primary, "床");
    EXPECT_NEAR(sdl::lineWidth(chain, line), 3 * em, em / 2);
}

TEST_F(SdlTest, AFallbackGlyphIsDrawnWhereTheFaceWouldDrawABox) {
    auto ink = [&](const char* text) {
        auto s = scene();
        auto label = Label::createWithSystemFont(text, "Arial", 60);
        label->setPosition(kWidth / 2.0f, kHeight / 2.0f);
        s->addChild(label);
        draw(*s);
        Rect box = label->worldBoundingBox();
        std::vector<int> pixels;
        for (int y = int(box.minY()); y < int(box.maxY()); ++y) {
            for (int x = int(box.minX()); x < int(box.maxX()); ++x) {
                pixels.push_back(at(x, y).r > 128 ? 1 : 0);
            }
        }
        return pixels;
    };
    std::vector<int> drawn = ink(kRare);
    std::vector<int> box = ink(kNoFont);
    int inked = 0, differ = 0;
    for (size_t i = 0; i < std::min(drawn.size(), box.size()); ++i) {
        inked += drawn[i];
        differ += drawn[i] != box[i];
    }
    EXPECT_GT(inked, 100);
    // The missing-glyph box is a hollow frame; the character's strokes lie elsewhere.
    EXPECT_GT(differ, inked / 3);
}
