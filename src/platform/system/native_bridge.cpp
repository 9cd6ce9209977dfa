/*
 * Keeps a table of host functions under class, name, signature and kind, and calls them the way
 * JNI code would. Callers first look up a MethodInfo and then pass it to callStaticMethod() or
 * callMethod(); both end in invoke(), which checks the arguments against the signature, journals
 * the call and runs the function. The signature parser serves both ends: it refuses malformed text
 * at registration and supplies the expected types at each call. Misuse throws, while a failed
 * lookup just returns false.
 */
#include "platform/system/native_bridge.h"

#include <stdexcept>

#include "platform/base/json_writer.h"
#include "platform/system/journal.h"

namespace stage {

namespace {

// Reads one type descriptor at `pos`, moving past it; empty when there is none.
std::string readType(const std::string& sig, size_t& pos) {
    // In "(ILjava/lang/String;)V" a call at 1 returns "I" and moves `pos` to 2; the next returns
    // "Ljava/lang/String;" and moves it to 20, the closing bracket. Leading '[' stay part of the
    // type.
    size_t start = pos;
    while (pos < sig.size() && sig[pos] == '[') {
        ++pos;
    }
    if (pos >= sig.size()) {
        return {};
    }
    char c = sig[pos];
    if (c == 'L') {
        size_t end = sig.find(';', pos);
        // No closing ';', or "L;" with no class name between.
        if (end == std::string::npos || end == pos + 1) {
            return {};
        }
        pos = end + 1;
    } else if (std::string_view("ZBCSIJFD").find(c) != std::string_view::npos) {
        ++pos;
    } else {
        // 'V' ends here as well, so void is refused as a parameter or array element;
        // parameterTypes() accepts it as the return type by itself.
        return {};
    }
    return sig.substr(start, pos - start);
}

bool fits(const std::string& type, const BridgeValue& v) {
    if (type[0] == 'L' || type[0] == '[') {
        // Only object and array types take null; a primitive given an empty value fails the checks
        // below.
        if (std::holds_alternative<std::monostate>(v)) {
            return true;  // null
        }
        if (type == "Ljava/lang/String;") {
            return std::holds_alternative<std::string>(v);
        }
        return std::holds_alternative<HostObject>(v);
    }
    switch (type[0]) {
        case 'Z':
            return std::holds_alternative<bool>(v);
        case 'F':
        case 'D':
            // Nothing is converted: an int passed for 'D' is refused, and so is a double passed
            // for 'I'.
            return std::holds_alternative<double>(v);
        default:
            return std::holds_alternative<int>(v);
    }
}

}  // namespace

std::vector<std::string> NativeBridge::parameterTypes(const std::string& signature) {
    auto bad = [&] { return std::invalid_argument("malformed signature '" + signature + "'"); };
    if (signature.empty() || signature[0] != '(') {
        throw bad();
    }
    std::vector<std::string> types;
    size_t pos = 1;
    while (pos < signature.size() && signature[pos] != ')') {
        std::string t = readType(signature, pos);
        if (t.empty()) {
            throw bad();
        }
        types.push_back(std::move(t));
    }
    // The text ended before a ')' was found.
    if (pos >= signature.size()) {
        throw bad();
    }
    ++pos;  // ')'
    if (pos < signature.size() && signature[pos] == 'V') {
        ++pos;
    } else if (readType(signature, pos).empty()) {
        throw bad();
    }
    // Something follows the return type, as in "(I)VV".
    if (pos != signature.size()) {
        throw bad();
    }
    return types;
}

std::string NativeBridge::toJson(const BridgeValue& value) {
    JsonWriter w;
    if (auto* b = std::get_if<bool>(&value)) {
        w.value(*b);
    } else if (auto* i = std::get_if<int>(&value)) {
        w.value(*i);
    } else if (auto* d = std::get_if<double>(&value)) {
        w.value(*d);
    } else if (auto* s = std::get_if<std::string>(&value)) {
        w.value(*s);
    } else {
        w.null();  // nothing, or a host object the outside cannot see
    }
    return w.str();
}

void NativeBridge::add(Key key, HostMethod fn) {
    // Called only for its exception: a malformed signature is refused before the table changes.
    parameterTypes(key.signature);
    // Registering the same key again replaces the entry, while a MethodInfo found earlier keeps
    // the old function through its shared pointer.
    methods_[std::move(key)] = std::make_shared<const HostMethod>(std::move(fn));
}

void NativeBridge::registerStaticMethod(const std::string& className, const std::string& name,
                                        const std::string& signature, HostMethod fn) {
    // The last member is part of the key, so a static and an instance method of the same name and
    // signature can exist side by side.
    add({className, name, signature, true}, std::move(fn));
}

void NativeBridge::registerMethod(const std::string& className, const std::string& name,
                                  const std::string& signature, HostMethod fn) {
    add({className, name, signature, false}, std::move(fn));
}

void NativeBridge::unregisterClass(const std::string& className) {
    std::erase_if(methods_, [&](const auto& entry) { return entry.first.className == className; });
}

bool NativeBridge::find(MethodInfo& out, Key key) const {
    // Cleared first, so a failed lookup leaves no earlier method in `out`.
    out = MethodInfo();
    auto it = methods_.find(key);
    if (it == methods_.end()) {
        return false;
    }
    out.className = key.className;
    out.methodName = key.name;
    out.signature = key.signature;
    out.isStatic = key.isStatic;
    out.fn = it->second;
    return true;
}

bool NativeBridge::getStaticMethodInfo(MethodInfo& out, const std::string& className,
                                       const std::string& name,
                                       const std::string& signature) const {
    return find(out, {className, name, signature, true});
}

bool NativeBridge::getMethodInfo(MethodInfo& out, const std::string& className,
                                 const std::string& name, const std::string& signature) const {
    return find(out, {className, name, signature, false});
}

BridgeValue NativeBridge::invoke(const MethodInfo& method, const HostObject& self,
                                 const std::vector<BridgeValue>& args) {
    // Parsed again for each call, and the count is compared first so that the loop below can index
    // `types` by argument.
    auto types = parameterTypes(method.signature);
    if (types.size() != args.size()) {
        throw std::invalid_argument(method.methodName + method.signature + " takes " +
                                    std::to_string(types.size()) + " arguments");
    }
    for (size_t i = 0; i < args.size(); ++i) {
        if (!fits(types[i], args[i])) {
            throw std::invalid_argument(method.methodName + method.signature + ": argument " +
                                        std::to_string(i + 1) + " is not a " + types[i]);
        }
    }
    BridgeCall call{method.className, method.methodName, method.signature, {}};
    for (const auto& a : args) {
        call.args.push_back(toJson(a));
    }
    // Journaled after the checks and before the call: a refused call leaves no entry, a function
    // that throws does, and calls made from inside the function come after this one.
    journal_.bridge.push_back(std::move(call));
    // The method is held by the info, so a host unregistering itself during
    // the call does not pull it out from under us.
    auto fn = method.fn;
    return (*fn)(self, args);
}

BridgeValue NativeBridge::callStaticMethod(const MethodInfo& method,
                                           const std::vector<BridgeValue>& args) {
    // An info that tests false gives an empty value, with nothing checked, journaled or run.
    if (!method) {
        return {};
    }
    if (!method.isStatic) {
        throw std::logic_error(method.methodName + " is an instance method");
    }
    // A static method has no instance, so its function receives a null `self`.
    return invoke(method, nullptr, args);
}

BridgeValue NativeBridge::callMethod(const MethodInfo& method, const HostObject& self,
                                     const std::vector<BridgeValue>& args) {
    if (!method) {
        return {};
    }
    if (method.isStatic) {
        throw std::logic_error(method.methodName + " is a static method");
    }
    // Whether `self` is the right object is for the function to decide, as DesktopHost does by
    // comparing it with its own activity.
    return invoke(method, self, args);
}

}  // namespace stage
