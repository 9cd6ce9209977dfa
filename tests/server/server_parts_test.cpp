// The rate limiter, the admin token, the exports and the site's paths.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "server/admin_token.h"
#include "server/export_rows.h"
#include "server/rate_limiter.h"
#include "server/static_site.h"

using namespace velmora_server;
using namespace std::chrono_literals;

TEST(ServerRateLimiter, AllowsTheRateForEachClientAndForgetsPassedWindows) {
    RateLimiter limiter(3, 60s, 4);
    auto t = RateLimiter::Clock::time_point{} + 1000s;
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(limiter.allow("a|1", t));
    }
    EXPECT_FALSE(limiter.allow("a|1", t + 59s));
    EXPECT_TRUE(limiter.allow("a|2", t + 59s)) << "another user id from the same address";
    EXPECT_TRUE(limiter.allow("b|1", t + 59s)) << "the same id from another address";
    EXPECT_TRUE(limiter.allow("a|1", t + 60s)) << "a new window";
    // Full of clients in their window: a new one passes untracked; once windows pass
    // there is room and it is counted again.
    EXPECT_TRUE(limiter.allow("c|1", t + 61s));
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(limiter.allow("d|1", t + 61s));
    }
    EXPECT_TRUE(limiter.allow("a|1", t + 61s));
    EXPECT_TRUE(limiter.allow("a|1", t + 61s));
    EXPECT_FALSE(limiter.allow("a|1", t + 62s)) << "the clients kept are still limited";
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(limiter.allow("d|1", t + 200s));
    }
    EXPECT_FALSE(limiter.allow("d|1", t + 200s));
    RateLimiter unlimited(0, 60s);
    for (int i = 0; i < 100; ++i) {
        EXPECT_TRUE(unlimited.allow("a|1", t));
    }
}

TEST(ServerAdminToken, ComparesWholeTokensAndReadsBothAuthorizationForms) {
    EXPECT_TRUE(sameToken("0123456789abcdef", "0123456789abcdef"));
    EXPECT_FALSE(sameToken("0123456789abcdef", "0123456789abcdeF"));
    EXPECT_FALSE(sameToken("0123456789abcdef", "0123456789abcde"));
    EXPECT_FALSE(sameToken("0123456789abcdef", "0123456789abcdef0"));
    EXPECT_FALSE(sameToken("0123456789abcdef", ""));
    EXPECT_FALSE(sameToken("", ""));
    EXPECT_EQ(tokenFromAuthorization("Bearer secret-token"), "secret-token");
    // "reader:secret:part" in base64: the password may hold a colon.
    EXPECT_EQ(tokenFromAuthorization("Basic cmVhZGVyOnNlY3JldDpwYXJ0"), "secret:part");
    EXPECT_EQ(tokenFromAuthorization("basic OnRva2Vu"), "token");
    EXPECT_EQ(tokenFromAuthorization("Basic !!!"), std::nullopt);
    EXPECT_EQ(tokenFromAuthorization("Basic dXNlcg=="), std::nullopt) << "no colon";
    EXPECT_EQ(tokenFromAuthorization("Digest x"), std::nullopt);
    EXPECT_EQ(tokenFromAuthorization(""), std::nullopt);
}

TEST(ServerAdminToken, ReadsTheFirstLineAndRefusesShortOrMissingTokens) {
    auto dir = std::filesystem::temp_directory_path() / "velmora-token-test";
    std::filesystem::create_directories(dir);
    auto write = [&](const char* name, const char* text) {
        std::ofstream(dir / name) << text;
        return (dir / name).string();
    };
    EXPECT_EQ(readAdminToken(write("good", "  0123456789abcdefXYZ \nsecond line\n")),
              "0123456789abcdefXYZ");
    EXPECT_THROW(readAdminToken(write("short", "short\n")), std::runtime_error);
    EXPECT_THROW(readAdminToken((dir / "missing").string()), std::runtime_error);
    try {
        readAdminToken(write("short2", "tiny-secret\n"));
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()).find("tiny-secret"), std::string::npos)
            << "the message shows the token";
    }
    std::filesystem::remove_all(dir);
}

TEST(ServerExport, QuotesCsvGuardsFormulasAndEscapesJsonAndTerminals) {
    std::vector<Record> records = {
        {1, "2027-01-05T05:00:00.000Z", "comment", "42", "a,\"b\"\nc"},
        {2, "2027-01-05T05:00:01.000Z", "update", "43", "=HYPERLINK(\"x\")"},
        {3, "2027-01-05T05:00:02.000Z", "deletion", "", ""},
        {4, "2027-01-05T05:00:03.000Z", "comment", "44", "\x1b[31m红\x7f\\"},
    };
    EXPECT_EQ(recordsAsCsv(records),
              "id,received_at,kind,userid,comment\r\n"
              "1,2027-01-05T05:00:00.000Z,comment,42,\"a,\"\"b\"\"\nc\"\r\n"
              "2,2027-01-05T05:00:01.000Z,update,43,\"'=HYPERLINK(\"\"x\"\")\"\r\n"
              "3,2027-01-05T05:00:02.000Z,deletion,,\r\n"
              "4,2027-01-05T05:00:03.000Z,comment,44,\x1b[31m红\x7f\\\r\n");
    std::string json = recordsAsJson(records);
    EXPECT_NE(json.find("\"comment\": \"a,\\\"b\\\"\\nc\""), std::string::npos) << json;
    EXPECT_NE(json.find("\"comment\": \"\\u001b[31m红\\u007f\\\\\""), std::string::npos) << json;
    EXPECT_EQ(recordsAsJson({}), "[]\n");
    std::string listing = recordsAsListing(records);
    EXPECT_EQ(listing.find('\x1b'), std::string::npos);
    EXPECT_NE(listing.find("a,\"b\"\\nc"), std::string::npos) << listing;
    EXPECT_NE(listing.find("\\x1b[31m红\\x7f\\\\"), std::string::npos) << listing;
    EXPECT_NE(recordsAsListing({{5, "t", "comment", "1",
                                 "\xC2\x9B"
                                 "2J"}})
                  .find("\\x9b2J"),
              std::string::npos);
}

TEST(ServerStaticSite, FindsFilesInsideTheFolderOnly) {
    auto root = std::filesystem::temp_directory_path() / "velmora-site-test";
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "sub");
    std::ofstream(root / "index.html") << "<p>";
    std::ofstream(root / "app.wasm") << "wasm";
    std::ofstream(root / "app.wasm.gz") << "gz";
    std::ofstream(root / "sub" / "a b.png") << "png";
    std::ofstream(root.parent_path() / "velmora-site-secret.txt") << "secret";
    StaticSite site(root);
    auto found = [&](const char* target, bool gzip = false) {
        auto file = site.find(target, gzip);
        return file ? std::filesystem::relative(file->path, root).string() : std::string("-");
    };
    EXPECT_EQ(found("/"), "index.html");
    EXPECT_EQ(found("/index.html?x=1"), "index.html");
    EXPECT_EQ(found("/app.wasm"), "app.wasm");
    EXPECT_EQ(found("/app.wasm", true), "app.wasm.gz");
    EXPECT_EQ(found("/index.html", true), "index.html") << "no gzip copy";
    EXPECT_EQ(found("/sub/a%20b.png"), "sub/a b.png");
    for (const char* bad : {"/../velmora-site-secret.txt", "/sub/../../velmora-site-secret.txt",
                            "/%2e%2e/velmora-site-secret.txt", "/sub//a%20b.png", "/missing",
                            "/sub", "/app.wasm%00", "/%zz", "relative", "/..%5cx"}) {
        EXPECT_EQ(found(bad), "-") << bad;
    }
    EXPECT_TRUE(site.find("/app.wasm?v=abc", false)->immutable);
    EXPECT_FALSE(site.find("/app.wasm", false)->immutable);
    EXPECT_EQ(site.find("/app.wasm", false)->contentType, "application/wasm");
    EXPECT_EQ(StaticSite::typeFor("x.HTML"), "text/html; charset=utf-8");
    EXPECT_EQ(StaticSite::typeFor("x.unknown"), "application/octet-stream");
    std::filesystem::remove_all(root);
    std::filesystem::remove(root.parent_path() / "velmora-site-secret.txt");
}
