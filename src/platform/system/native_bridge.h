#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

namespace stage {

struct Journal;

// An object living on the host side (the activity); the app only passes it back.
using HostObject = std::shared_ptr<void>;

// A value crossing the bridge: nothing (void, null), a boolean, an int, a
// double, a text or a host object.
using BridgeValue = std::variant<std::monostate, bool, int, double, std::string, HostObject>;

// The bridge to the host application (the Java side of a phone build, the
// desktop shell here). The host registers methods under a class name, a
// method name and a JNI-style signature such as "(Z)V"; the app looks them up
// the same way and calls them. Every call made is written to the journal.
class NativeBridge {
  public:
    using HostMethod =
        std::function<BridgeValue(const HostObject& self, const std::vector<BridgeValue>& args)>;

    // A looked-up method; empty (false) when the lookup failed.
    struct MethodInfo {
        std::string className;
        std::string methodName;
        std::string signature;
        bool isStatic = false;
        explicit operator bool() const { return fn != nullptr; }

      private:
        friend class NativeBridge;
        std::shared_ptr<const HostMethod> fn;
    };

    explicit NativeBridge(Journal& journal) : journal_(journal) {}

    // Throws std::invalid_argument for a malformed signature. Registering the
    // same class, name and signature again replaces the method.
    void registerStaticMethod(const std::string& className, const std::string& name,
                              const std::string& signature, HostMethod fn);
    void registerMethod(const std::string& className, const std::string& name,
                        const std::string& signature, HostMethod fn);
    // Drops every method of the class (a host going away).
    void unregisterClass(const std::string& className);

    // False, with `out` left empty, when no method of that kind matches all three.
    bool getStaticMethodInfo(MethodInfo& out, const std::string& className, const std::string& name,
                             const std::string& signature) const;
    bool getMethodInfo(MethodInfo& out, const std::string& className, const std::string& name,
                       const std::string& signature) const;

    // Calls a looked-up method; an empty MethodInfo calls nothing and gives
    // monostate. Throws std::invalid_argument when the arguments do not fit
    // the signature, std::logic_error when the kind of call does not.
    BridgeValue callStaticMethod(const MethodInfo& method, const std::vector<BridgeValue>& args);
    BridgeValue callMethod(const MethodInfo& method, const HostObject& self,
                           const std::vector<BridgeValue>& args);

    // The parameter type descriptors of a signature ("(ZLjava/lang/String;)V"
    // gives "Z" and "Ljava/lang/String;"); throws std::invalid_argument when
    // it is malformed.
    static std::vector<std::string> parameterTypes(const std::string& signature);
    // The value as a JSON literal: true, 3, 1.5, "text", null.
    static std::string toJson(const BridgeValue& value);

  private:
    struct Key {
        std::string className, name, signature;
        bool isStatic;
        // Written out: the browser build's standard library has no <=> for strings.
        bool operator<(const Key& o) const {
            return std::tie(className, name, signature, isStatic) <
                   std::tie(o.className, o.name, o.signature, o.isStatic);
        }
    };
    void add(Key key, HostMethod fn);
    bool find(MethodInfo& out, Key key) const;
    BridgeValue invoke(const MethodInfo& method, const HostObject& self,
                       const std::vector<BridgeValue>& args);

    Journal& journal_;
    std::map<Key, std::shared_ptr<const HostMethod>> methods_;
};

}  // namespace stage
