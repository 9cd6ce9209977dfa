// The server's parsing and checks, case by case.
#include <gtest/gtest.h>

#include "server/form.h"
#include "server/post_rules.h"
#include "server/utf8.h"

using namespace velmora_server;

TEST(ServerUtf8, CountsCharactersAndRefusesWhatIsNotUtf8) {
    struct Case {
        std::string text;
        std::optional<std::size_t> characters;
    };
    const Case cases[] = {
        {"", 0},
        {"abc", 3},
        {"意见", 2},
        {"\xF0\x9F\x8C\xB8", 1},             // U+1F338
        {"\xC0\xAF", std::nullopt},          // overlong "/"
        {"\xE0\x80\xAF", std::nullopt},      // overlong, three bytes
        {"\xED\xA0\x80", std::nullopt},      // a surrogate
        {"\xF4\x90\x80\x80", std::nullopt},  // past U+10FFFF
        {"\xE6\x84", std::nullopt},          // cut short
        {"\x80", std::nullopt},              // a lone continuation
        {"\xFF", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(utf8Length(c.text), c.characters) << c.text;
    }
}

TEST(ServerForm, DecodesFieldsInOrderAndRefusesMalformedBodies) {
    auto fields = parseForm("packge=com.a&comment=%E6%84%8F+%26userid%3D1&userid=12");
    ASSERT_TRUE(fields);
    ASSERT_EQ(fields->size(), 3u);
    EXPECT_EQ((*fields)[1].name, "comment");
    EXPECT_EQ((*fields)[1].value, "意 &userid=1");
    EXPECT_EQ((*fields)[2].value, "12");
    EXPECT_TRUE(parseForm("")->empty());
    EXPECT_EQ(parseForm("a=")->at(0).value, "");
    for (const char* bad : {"a", "a=1&&b=2", "a=1&", "a=%", "a=%4", "a=%zz", "%=1", "&a=1"}) {
        EXPECT_FALSE(parseForm(bad)) << bad;
    }
}

namespace {

std::string refusalOf(FormKind kind, const std::string& body) {
    auto result = checkPost(kind, body, PostRules{});
    if (auto* refusal = std::get_if<Refusal>(&result)) {
        return std::to_string(refusal->status) + " " + refusal->reason;
    }
    return "taken";
}

}  // namespace

TEST(ServerPostRules, TakesWhatTheAppSendsAndRefusesTheRest) {
    const std::string ok = "packge=com.norvik.velmora";
    const std::string longest(500, 'x');
    struct Case {
        FormKind kind;
        std::string body;
        std::string expected;
    };
    const Case cases[] = {
        {FormKind::Comment, ok + "&comment=hi&userid=1767000000", "taken"},
        {FormKind::AccountUpdate, ok + "&comment=%E6%94%B9&userid=0", "taken"},
        {FormKind::AccountDeletion, ok + "&userid=1767000000", "taken"},
        {FormKind::Comment, "userid=1&comment=hi&" + ok.substr(0), "taken"},
        {FormKind::Comment, ok + "&comment=" + longest + "&userid=1", "taken"},
        {FormKind::Comment, ok + "&comment=" + longest + "x&userid=1",
         "400 comment longer than 500 characters"},
        {FormKind::Comment, ok + "&comment=&userid=1", "400 empty comment"},
        {FormKind::Comment, ok + "&comment=%C0%AF&userid=1", "400 comment is not UTF-8"},
        {FormKind::Comment, ok + "&comment=a&comment=b&userid=1", "400 duplicate field comment"},
        {FormKind::Comment, ok + "&" + ok + "&comment=a&userid=1", "400 duplicate field packge"},
        {FormKind::Comment, ok + "&userid=1", "400 missing field comment"},
        {FormKind::Comment, ok + "&comment=a", "400 missing field userid"},
        {FormKind::Comment, "comment=a&userid=1", "400 missing field packge"},
        {FormKind::Comment, ok + "&comment=a&userid=1&x=1", "400 unexpected field"},
        {FormKind::AccountDeletion, ok + "&comment=a&userid=1", "400 unexpected field"},
        {FormKind::Comment, "packge=com.other&comment=a&userid=1", "400 wrong package id"},
        {FormKind::Comment, ok + "&comment=a&userid=", "400 bad user id"},
        {FormKind::Comment, ok + "&comment=a&userid=12a", "400 bad user id"},
        {FormKind::Comment, ok + "&comment=a&userid=-1", "400 bad user id"},
        {FormKind::Comment, ok + "&comment=a&userid=" + std::string(20, '1'), "400 bad user id"},
        {FormKind::Comment, ok + "&comment=a%zz&userid=1", "400 malformed form body"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(refusalOf(c.kind, c.body), c.expected) << c.body.substr(0, 80);
    }
}

TEST(ServerPostRules, KeepsTheTextExactly) {
    auto result =
        checkPost(FormKind::Comment,
                  "packge=com.norvik.velmora&comment=a%0D%0Ab+%2B%25%3D&userid=42", PostRules{});
    ASSERT_TRUE(std::holds_alternative<Submission>(result));
    EXPECT_EQ(std::get<Submission>(result).comment, "a\r\nb +%=");
    EXPECT_EQ(std::get<Submission>(result).userId, "42");
}

TEST(ServerPostRules, KnowsTheThreePaths) {
    EXPECT_EQ(formKindForPath("/app/addComment.php"), FormKind::Comment);
    EXPECT_EQ(formKindForPath("/app/accountUpdate.php"), FormKind::AccountUpdate);
    EXPECT_EQ(formKindForPath("/app/delAccount.php"), FormKind::AccountDeletion);
    EXPECT_EQ(formKindForPath("/app/addcomment.php"), std::nullopt);
    EXPECT_EQ(formKindForPath("/app/addComment.php/"), std::nullopt);
}
