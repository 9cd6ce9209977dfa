/*
 * Answers, on the desktop, the calls the app makes to its activity class, and remembers the
 * consent decision between runs. The constructor loads an earlier decision from the state file.
 * install() registers two handlers that share this object's activity token, and the consent
 * handler passes its flag to userAgreed(), which changes memory first and the file second.
 * serialize() and parse() are the two ends of that file's format.
 */
#include "platform/system/desktop_host.h"

#include <cmath>
#include <cstdlib>

#include "platform/base/json_writer.h"
#include "platform/system/file_utils.h"

namespace stage {

DesktopHost::DesktopHost(std::string stateFile, std::function<double()> clock)
    : stateFile_(std::move(stateFile)),
      clock_(std::move(clock)),
      activity_(std::make_shared<int>(0)) {
    if (auto text = FileUtils::readFile(stateFile_)) {
        decision_ = parse(*text);
    }
}

// Both handlers capture `this`, so the host has to outlive its registrations in the bridge.
void DesktopHost::install(NativeBridge& bridge) {
    bridge.registerStaticMethod(kActivityClass, "rtnActivity", "()Ljava/lang/Object;",
                                [this](const HostObject&, const std::vector<BridgeValue>&) {
                                    return BridgeValue(activity_);
                                });
    bridge.registerMethod(kActivityClass, "isUserAgreeYszc", "(Z)V",
                          [this](const HostObject& self, const std::vector<BridgeValue>& args) {
                              // Only the activity this host handed out answers.
                              if (self == activity_) {
                                  // Through NativeBridge, invoke() has already matched the
                                  // arguments against "(Z)V", so there is exactly one and it is a
                                  // bool.
                                  userAgreed(std::get<bool>(args[0]));
                              }
                              return BridgeValue();
                          });
}

void DesktopHost::userAgreed(bool agreed) {
    // Whole seconds only: a clock reading of 1700000000.9 is kept as 1700000000.
    decision_ = Decision{agreed, std::floor(clock_())};
    // A data folder that takes no writes was told once at start; the decision holds for this run.
    (void)FileUtils::writeFileAtomically(stateFile_, serialize(*decision_));
}

std::string DesktopHost::serialize(const Decision& d) {
    JsonWriter w;
    w.beginObject().key("agreed").value(d.agreed).key("time").value(d.time).endObject();
    return w.str() + "\n";
}

namespace {
// The text right after `"name":`, white space skipped; npos when absent.
size_t valueOf(const std::string& json, const char* name) {
    // In `{"agreed":true}` the quoted name is found at 1, the colon at 9, and 10 is returned,
    // where `true` starts.
    size_t at = json.find(std::string("\"") + name + "\"");
    if (at == std::string::npos) {
        return at;
    }
    at = json.find(':', at);
    if (at == std::string::npos) {
        return at;
    }
    return json.find_first_not_of(" \t\r\n", at + 1);
}
}  // namespace

std::optional<DesktopHost::Decision> DesktopHost::parse(const std::string& json) {
    Decision d;
    size_t agreed = valueOf(json, "agreed");
    if (agreed == std::string::npos) {
        return std::nullopt;
    }
    if (json.compare(agreed, 4, "true") == 0) {
        d.agreed = true;
    } else if (json.compare(agreed, 5, "false") != 0) {
        return std::nullopt;
    }
    size_t time = valueOf(json, "time");
    if (time == std::string::npos) {
        return std::nullopt;
    }
    char* end = nullptr;
    d.time = std::strtod(json.c_str() + time, &end);
    // strtod leaves `end` at the start when it finds no number, and it also accepts "inf" and
    // "nan", which isfinite turns away.
    if (end == json.c_str() + time || !std::isfinite(d.time)) {
        return std::nullopt;
    }
    return d;
}

}  // namespace stage
