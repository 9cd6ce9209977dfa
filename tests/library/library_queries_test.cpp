#include "library/library_queries.h"

#include <gtest/gtest.h>

namespace {

TEST(LibraryRowTest, TheMatchingLineOrTheFirst) {
    const std::string body = "床前明月光，疑是地上霜。\n举头望明月，低头思故乡。\n末行";
    const struct {
        const char* text;
        const char* line;
    } cases[] = {
        {"", "床前明月光，疑是地上霜。"},        // no text criterion
        {"明月", "床前明月光，疑是地上霜。"},    // the first line that holds it
        {"望明", "举头望明月，低头思故乡。"},    // a middle line
        {"末", "末行"},                          // the last line, without a line break after it
        {"月，低", "举头望明月，低头思故乡。"},  // across punctuation
        {"明_光", "床前明月光，疑是地上霜。"},   // a pattern, not a run: the first line
    };
    for (const auto& c : cases) {
        EXPECT_EQ(library::matchingLine(body, c.text), c.line) << c.text;
    }
    EXPECT_EQ(library::matchingLine("", "月"), "");
}

TEST(LibraryRowTest, TheFindIsMarked) {
    EXPECT_EQ(library::markMatch("床前明月光，疑是地上霜。", "明月"),
              "床前「明月」光，疑是地上霜。");
    EXPECT_EQ(library::markMatch("明月明月", "明月"), "「明月」明月");
    EXPECT_EQ(library::markMatch("床前明月光", "明_光"), "床前明月光");  // a pattern marks nothing
    EXPECT_EQ(library::markMatch("床前明月光", ""), "床前明月光");
}

TEST(LibraryRowTest, ARowIsCutAfterItsCharactersNotInsideOne) {
    // "题 · 人 · " is 8 characters: the line may bring 18 more.
    const std::string eighteen = "一二三四五六七八九十一二三四五六七八";
    EXPECT_EQ(library::rowText("题", "人", eighteen), "题 · 人 · " + eighteen);
    EXPECT_EQ(library::rowText("题", "人", eighteen + "九"), "题 · 人 · " + eighteen + "…");
    EXPECT_EQ(library::rowText("题", "人", "abc"), "题 · 人 · abc");
}

}  // namespace
