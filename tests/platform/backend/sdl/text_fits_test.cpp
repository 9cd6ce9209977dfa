// Whether a text fits a room, told without laying out more of it than the
// room holds: the answer is the one its full measurement gives.
#include <gtest/gtest.h>

#include <string>

#include "platform/backend/sdl/font_library.h"
#include "platform/backend/sdl/sdl_test_support.h"
#include "platform/backend/sdl/text_renderer.h"
#include "platform/base/utf8.h"

using namespace stage;

namespace {

std::string repeated(const std::string& piece, size_t characters) {
    std::string text;
    while (utf8::length(text) < characters) {
        text += piece;
    }
    return utf8::prefix(text, characters);
}

TextStyle style(float size, float wrap) {
    return TextStyle{"Arial", size, Size(wrap, 0), TextHAlign::Left, TextVAlign::Top};
}

}  // namespace

TEST_F(SdlTest, ATextFitsARoomExactlyWhenItsMeasurementLiesWithinIt) {
    struct Case {
        const char* what;
        std::string text;
        float wrap;
    };
    const Case cases[] = {
        {"one line", "静夜思", 0},
        {"wrapped", repeated("床前明月光，疑是地上霜。", 200), 150},
        {"empty lines", "床前\n\n明月光\n", 0},
        {"latin words", "Three hundred Tang poems 唐诗三百首 read aloud every day", 120},
        {"long", repeated("举头望明月，低头思故乡。", 3000), 300},
    };
    // Full measurements from a library of its own, each size opened afresh.
    sdl::FontLibrary fonts;
    sdl::TextRenderer reference(nullptr, fonts);
    for (const Case& c : cases) {
        // Size after size, as a label is shrunk until it fits.
        for (float size = 40; size >= 20; size -= 1) {
            SCOPED_TRACE(std::string(c.what) + " at " + std::to_string(size));
            const TextStyle st = style(size, c.wrap);
            const Size m = reference.measure(st, c.text, false);
            ASSERT_GT(m.height, 0);
            const Size rooms[] = {m,
                                  Size(m.width, m.height - 0.5f),
                                  Size(m.width - 0.5f, m.height),
                                  Size(m.width, m.height + size / 2),
                                  Size(m.width + 1, size / 2),
                                  Size(m.width, m.height / 2)};
            for (const Size& room : rooms) {
                const bool within = m.width <= room.width && m.height <= room.height;
                EXPECT_EQ(backend().textFits(st, c.text, room), within)
                    << room.width << " x " << room.height << " for " << m.width << " x "
                    << m.height;
            }
        }
    }
}

TEST_F(SdlTest, ALongTextTriedAtSizeAfterSizeLaysOutOnlyWhatTheRoomHoldsInOneFace) {
    const std::string text = repeated("床前明月光，疑是地上霜。", 20000);
    const Size room(345, 250);
    const long lines = backend().text().linesLaidOut();
    const size_t faces = backend().fonts().openFaces();
    long held = 0;
    for (float size = 38; size >= 26; size -= 1) {
        EXPECT_FALSE(backend().textFits(style(size, room.width), text, room)) << size;
        // A line is at least as tall as the face's size: the room and one more.
        held += long(room.height / size) + 1;
    }
    EXPECT_LE(backend().text().linesLaidOut() - lines, held);
    EXPECT_LE(backend().fonts().openFaces() - faces, 1u);
}
