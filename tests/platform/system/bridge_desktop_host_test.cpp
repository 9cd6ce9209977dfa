#include <gtest/gtest.h>

#include "platform/system/desktop_host.h"
#include "platform/system/file_utils.h"
#include "platform/system/journal.h"
#include "support/temp_dir.h"

using namespace stage;

namespace {

// What the app does: fetch the activity, tell it the decision.
void decide(NativeBridge& bridge, bool agreed) {
    NativeBridge::MethodInfo s, i;
    ASSERT_TRUE(bridge.getStaticMethodInfo(s, DesktopHost::kActivityClass, "rtnActivity",
                                           "()Ljava/lang/Object;"));
    ASSERT_TRUE(bridge.getMethodInfo(i, DesktopHost::kActivityClass, "isUserAgreeYszc", "(Z)V"));
    // The static method hands out the activity, and only that object is accepted as the receiver
    // of the decision; std::get throws if something else came back.
    BridgeValue activity = bridge.callStaticMethod(s, {});
    bridge.callMethod(i, std::get<HostObject>(activity), {agreed});
}

}  // namespace

TEST(BridgeDesktopHostTest, KeepsTheLastDecisionWithItsTimeAcrossARestart) {
    TempDir dir;
    std::string file = dir.file(DesktopHost::kStateFile);
    // The fraction shows that whole seconds are kept by cutting off: after the 10 s added below,
    // 1767225610.75 is stored as 1767225610, where rounding would give 1767225611.
    double clock = 1767225600.75;
    {
        Journal journal;
        NativeBridge bridge(journal);
        DesktopHost host(file, [&] { return clock; });
        host.install(bridge);
        EXPECT_FALSE(host.lastDecision().has_value());
        decide(bridge, false);
        clock += 10;
        decide(bridge, true);
        ASSERT_TRUE(host.lastDecision().has_value());
        EXPECT_EQ(*host.lastDecision(), (DesktopHost::Decision{true, 1767225610}));
    }
    // This clock returns 0, so the time found below can only come from the file.
    DesktopHost again(file, [] { return 0.0; });
    ASSERT_TRUE(again.lastDecision().has_value());
    EXPECT_EQ(*again.lastDecision(), (DesktopHost::Decision{true, 1767225610}));
}

TEST(BridgeDesktopHostTest, OnlyItsOwnActivityAnswers) {
    TempDir dir;
    Journal journal;
    NativeBridge bridge(journal);
    DesktopHost host(dir.file(DesktopHost::kStateFile), [] { return 5.0; });
    host.install(bridge);
    NativeBridge::MethodInfo i;
    ASSERT_TRUE(bridge.getMethodInfo(i, DesktopHost::kActivityClass, "isUserAgreeYszc", "(Z)V"));
    // Both calls name the right method but bring the wrong receiver, first a foreign object and
    // then null; neither may record a decision.
    bridge.callMethod(i, std::make_shared<int>(0), {true});
    bridge.callMethod(i, nullptr, {true});
    EXPECT_FALSE(host.lastDecision().has_value());
    // An ignored call must not create the state file either, or a restart would find a decision
    // nobody made.
    EXPECT_FALSE(FileUtils::readFile(dir.file(DesktopHost::kStateFile)).has_value());
}

TEST(BridgeDesktopHostTest, StateFileRoundTripAndDamagedFiles) {
    DesktopHost::Decision d{false, 1767225600};
    EXPECT_EQ(DesktopHost::parse(DesktopHost::serialize(d)), d);
    EXPECT_EQ(DesktopHost::parse("{ \"time\" : 12, \"agreed\" : true }"),
              (DesktopHost::Decision{true, 12}));
    // Each text lacks a field, holds a value of the wrong kind, or is no object at all; none may
    // yield a half-filled decision.
    for (const char* bad : {"", "{}", "{\"agreed\":true}", "{\"agreed\":yes,\"time\":1}",
                            "{\"agreed\":true,\"time\":\"soon\"}", "garbage"}) {
        EXPECT_FALSE(DesktopHost::parse(bad).has_value()) << bad;
    }
    TempDir dir;
    std::string file = dir.file(DesktopHost::kStateFile);
    ASSERT_TRUE(FileUtils::writeFile(file, "{\"agreed\":tr"));
    DesktopHost host(file, [] { return 1.0; });
    EXPECT_FALSE(host.lastDecision().has_value()) << "a damaged file is no decision";
    // A damaged file does not block the next decision, which replaces it whole.
    host.userAgreed(true);
    EXPECT_EQ(DesktopHost::parse(*FileUtils::readFile(file)), (DesktopHost::Decision{true, 1}));
}
