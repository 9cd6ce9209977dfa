/*
 * Checks the bridge that lets app code call host methods by class, name and signature, in the
 * style of JNI. Handlers are registered first, a lookup then fills a MethodInfo, and a call
 * through that info checks the arguments, enters the call in the journal and runs the handler.
 * Signature parsing and the JSON form of values are also tested on their own, since argument
 * checks and journal entries show their results.
 */
#include <stdexcept>

#include <gtest/gtest.h>

#include "platform/system/journal.h"
#include "platform/system/native_bridge.h"

using namespace stage;

namespace {

// Class names are written with slashes, as in JNI; a lookup compares them as given.
const char* const kClass = "org/example/Host";

// Gives each test a fresh bridge with its own journal, so registrations and entries do not carry
// over.
class BridgeTest : public ::testing::Test {
  protected:
    // Must stay declared before the bridge: members are built in this order, and the bridge is
    // constructed with the journal.
    Journal journal;
    NativeBridge bridge{journal};
};

}  // namespace

TEST(BridgeSignatureTest, ParameterTypesOfWellFormedAndMalformedSignatures) {
    using V = std::vector<std::string>;
    // Only parameters are returned, so a signature without any gives an empty list whatever its
    // return type is.
    EXPECT_EQ(NativeBridge::parameterTypes("()V"), V{});
    EXPECT_EQ(NativeBridge::parameterTypes("()Ljava/lang/Object;"), V{});
    EXPECT_EQ(NativeBridge::parameterTypes("(Z)V"), V{"Z"});
    // Splits into I, then the class name up to and including its semicolon, then [J as one type,
    // then D.
    EXPECT_EQ(NativeBridge::parameterTypes("(ILjava/lang/String;[JD)Z"),
              (V{"I", "Ljava/lang/String;", "[J", "D"}));
    // Brackets belong to the element type after them, so two dimensions of x/Y are one parameter.
    // The array returned does not appear.
    EXPECT_EQ(NativeBridge::parameterTypes("([[Lx/Y;)[I"), V{"[[Lx/Y;"});
    // The return type is checked too, though it is not in the result: "(Z)" has none, "()VV" has
    // text after it, and "()[" is an array of nothing. Among the parameters, Q is no type, "L;"
    // has no class name and "Lx/Y" lacks its semicolon.
    for (const char* bad :
         {"", "V", "(Z", "(Z)", "(Q)V", "(L;)V", "(Lx/Y)V", "()VV", "(Z)VZ", "()[", "(Z)L"}) {
        EXPECT_THROW(NativeBridge::parameterTypes(bad), std::invalid_argument) << bad;
    }
}

TEST(BridgeSignatureTest, ValuesAsJsonLiterals) {
    EXPECT_EQ(NativeBridge::toJson(BridgeValue(true)), "true");
    EXPECT_EQ(NativeBridge::toJson(BridgeValue(false)), "false");
    EXPECT_EQ(NativeBridge::toJson(BridgeValue(-3)), "-3");
    EXPECT_EQ(NativeBridge::toJson(BridgeValue(1.5)), "1.5");
    // The quote inside the text is escaped, so the entry stays one valid JSON string.
    EXPECT_EQ(NativeBridge::toJson(BridgeValue(std::string("a\"b"))), "\"a\\\"b\"");
    EXPECT_EQ(NativeBridge::toJson(BridgeValue()), "null");
    // A host object has no JSON form and reads the same as an empty value.
    EXPECT_EQ(NativeBridge::toJson(BridgeValue(HostObject(std::make_shared<int>(1)))), "null");
}

TEST_F(BridgeTest, LookupNeedsClassNameSignatureAndKind) {
    bridge.registerStaticMethod(kClass, "rtnActivity", "()Ljava/lang/Object;",
                                [](const HostObject&, const auto&) { return BridgeValue(); });
    bridge.registerMethod(kClass, "isUserAgreeYszc", "(Z)V",
                          [](const HostObject&, const auto&) { return BridgeValue(); });
    NativeBridge::MethodInfo m;
    EXPECT_TRUE(bridge.getStaticMethodInfo(m, kClass, "rtnActivity", "()Ljava/lang/Object;"));
    EXPECT_TRUE(m);
    EXPECT_TRUE(m.isStatic);
    EXPECT_EQ(m.methodName, "rtnActivity");
    EXPECT_TRUE(bridge.getMethodInfo(m, kClass, "isUserAgreeYszc", "(Z)V"));
    EXPECT_FALSE(m.isStatic);

    // A lookup that must fail; isStatic chooses which of the two lookup methods is asked.
    struct Miss {
        bool isStatic;
        const char *cls, *name, *sig;
    };
    // Each row differs from a registered method in one respect only: class, letter case of the
    // name, signature, or static against instance. A row that differed in two would not show which
    // one was checked.
    const Miss misses[] = {
        {true, "org/example/Other", "rtnActivity", "()Ljava/lang/Object;"},
        {true, kClass, "rtnactivity", "()Ljava/lang/Object;"},
        {true, kClass, "rtnActivity", "()V"},
        {false, kClass, "rtnActivity", "()Ljava/lang/Object;"},  // it is static
        {true, kClass, "isUserAgreeYszc", "(Z)V"},               // it is an instance method
        {false, kClass, "isUserAgreeYszc", "(I)V"},
    };
    for (const Miss& miss : misses) {
        // The same info is reused on purpose: it is filled by the successful lookup above, so
        // finding it empty proves that a failed lookup clears it.
        bool found = miss.isStatic ? bridge.getStaticMethodInfo(m, miss.cls, miss.name, miss.sig)
                                   : bridge.getMethodInfo(m, miss.cls, miss.name, miss.sig);
        EXPECT_FALSE(found) << miss.cls << "." << miss.name << miss.sig;
        EXPECT_FALSE(m) << "a failed lookup leaves the info empty";
    }
}

TEST_F(BridgeTest, CallsReachTheHostAndAreJournalled) {
    // The object is recognised by its identity; the number in it is not read.
    auto activity = std::make_shared<int>(42);
    std::vector<bool> got;
    bridge.registerStaticMethod(
        kClass, "rtnActivity", "()Ljava/lang/Object;",
        [&](const HostObject&, const auto&) { return BridgeValue(HostObject(activity)); });
    bridge.registerMethod(kClass, "isUserAgreeYszc", "(Z)V",
                          [&](const HostObject& self, const std::vector<BridgeValue>& args) {
                              EXPECT_EQ(self, activity);
                              // at() throws when no argument arrives, where an index would read
                              // past the end.
                              got.push_back(std::get<bool>(args.at(0)));
                              return BridgeValue();
                          });
    NativeBridge::MethodInfo s, i;
    ASSERT_TRUE(bridge.getStaticMethodInfo(s, kClass, "rtnActivity", "()Ljava/lang/Object;"));
    ASSERT_TRUE(bridge.getMethodInfo(i, kClass, "isUserAgreeYszc", "(Z)V"));
    BridgeValue a = bridge.callStaticMethod(s, {});
    ASSERT_TRUE(std::holds_alternative<HostObject>(a));
    // The receiver is the very object the static call returned, which the handler checks on each
    // call.
    bridge.callMethod(i, std::get<HostObject>(a), {true});
    bridge.callMethod(i, std::get<HostObject>(a), {false});
    EXPECT_EQ(got, (std::vector<bool>{true, false}));

    // Three calls give three entries in call order; the two lookups leave none.
    ASSERT_EQ(journal.bridge.size(), 3u);
    EXPECT_EQ(journal.bridge[0].className, kClass);
    EXPECT_EQ(journal.bridge[0].method, "rtnActivity");
    EXPECT_EQ(journal.bridge[0].signature, "()Ljava/lang/Object;");
    EXPECT_TRUE(journal.bridge[0].args.empty());
    // Arguments are journalled as JSON text and not as values, hence "true" in quotes here.
    EXPECT_EQ(journal.bridge[1].args, std::vector<std::string>{"true"});
    EXPECT_EQ(journal.bridge[2].args, std::vector<std::string>{"false"});
}

TEST_F(BridgeTest, AnEmptyInfoCallsNothingAndWrongCallsAreRefused) {
    int calls = 0;
    bridge.registerMethod(kClass, "m", "(ILjava/lang/String;)V",
                          [&](const HostObject&, const auto&) {
                              ++calls;
                              return BridgeValue();
                          });
    // An info that was never filled is no error: the call does nothing and returns an empty value,
    // so a caller who skipped the lookup result gets no exception.
    NativeBridge::MethodInfo none;
    EXPECT_TRUE(std::holds_alternative<std::monostate>(bridge.callStaticMethod(none, {})));
    EXPECT_TRUE(std::holds_alternative<std::monostate>(bridge.callMethod(none, nullptr, {1})));

    NativeBridge::MethodInfo m;
    ASSERT_TRUE(bridge.getMethodInfo(m, kClass, "m", "(ILjava/lang/String;)V"));
    // One argument for two parameters is refused before the handler runs.
    EXPECT_THROW(bridge.callMethod(m, nullptr, {1}), std::invalid_argument);
    EXPECT_THROW(bridge.callMethod(m, nullptr, {true, std::string("x")}), std::invalid_argument);
    // These arguments fit the signature, so the refusal comes from calling an instance method as a
    // static one.
    EXPECT_THROW(bridge.callStaticMethod(m, {1, std::string("x")}), std::logic_error);
    bridge.callMethod(m, nullptr, {1, BridgeValue()});  // a null text is fine
    bridge.callMethod(m, nullptr, {2, std::string("x")});
    // Only the last two calls reached the handler; the three refused ones and the two with an
    // empty info did not.
    EXPECT_EQ(calls, 2);
    ASSERT_EQ(journal.bridge.size(), 2u) << "refused calls are not journalled";
    // Entry 1 is the second accepted call. Its text keeps its JSON quotes, which tells the text
    // "2" from the number 2.
    EXPECT_EQ(journal.bridge[1].args, (std::vector<std::string>{"2", "\"x\""}));
}

TEST_F(BridgeTest, ReRegisteringReplacesAndUnregisteringRemovesTheClass) {
    int first = 0, second = 0;
    // Builds a handler that counts into the caller's variable by reference, so the counter must
    // outlive every call made through the bridge.
    auto count = [](int& n) {
        return [&n](const HostObject&, const auto&) {
            ++n;
            return BridgeValue();
        };
    };
    bridge.registerMethod(kClass, "m", "()V", count(first));
    bridge.registerMethod(kClass, "m", "()V", count(second));
    bridge.registerMethod("org/example/Other", "m", "()V", count(first));
    NativeBridge::MethodInfo m;
    ASSERT_TRUE(bridge.getMethodInfo(m, kClass, "m", "()V"));
    bridge.callMethod(m, nullptr, {});
    // first would rise if the replaced handler still ran. The handler of the other class shares
    // this counter but is only looked up, not called.
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);

    // Removes the methods of this class alone; the same name and signature under the other class
    // is still found.
    bridge.unregisterClass(kClass);
    EXPECT_FALSE(bridge.getMethodInfo(m, kClass, "m", "()V"));
    EXPECT_TRUE(bridge.getMethodInfo(m, "org/example/Other", "m", "()V"));
    // A malformed signature is refused at registration, so it cannot wait in the table for a later
    // call.
    EXPECT_THROW(bridge.registerMethod(kClass, "m", "(Z", count(first)), std::invalid_argument);
}
