/*
 * Checks isLoopbackUrl with one table: http and https URLs on 127.x.x.x, localhost or ::1 pass,
 * while look-alike hosts, other schemes and malformed text do not.
 */
#include "platform/system/loopback_url.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(LoopbackUrlTest, OnlyThisMachinesLoopbackAddressesPass) {
    struct Case {
        std::string url;
        bool loopback;
    };
    const std::vector<Case> cases = {
        {"http://127.0.0.1:8123", true},
        {"http://127.0.0.1:8123/", true},
        {"https://127.255.3.4/app", true},
        {"http://localhost:9000", true},
        {"http://[::1]:9000/", true},
        {"http://user@127.0.0.1/", true},
        {"http://128.0.0.1/", false},
        {"http://10.0.0.1/", false},
        {"http://feedback.example.org/", false},
        {"http://localhost.example.org/", false},
        {"http://127.0.0.1.example.org/", false},
        {"http://127.0.0.1@evil.example/", false},  // the user part is not the host
        {"http://[::2]/", false},
        {"http://[::ffff:127.0.0.1]/", false},
        {"http://127.1/", true},  // the short form of 127.0.0.1
        {"ftp://127.0.0.1/", false},
        {"file:///etc/passwd", false},
        {"127.0.0.1:80", false},
        {"", false},
        {"not a url", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(stage::isLoopbackUrl(c.url), c.loopback) << c.url;
    }
}

}  // namespace
