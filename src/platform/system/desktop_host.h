#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/system/native_bridge.h"

namespace stage {

// The desktop's side of the bridge: what the activity class of a phone build
// does for the app. It hands out an activity object and keeps the user's last
// consent decision, with its time, in a file of its own so it outlives the run.
class DesktopHost {
  public:
    static constexpr const char* kActivityClass = "org/velmora/app/AppActivity";
    static constexpr const char* kStateFile = "host_consent.json";

    struct Decision {
        bool agreed = false;
        double time = 0;  // wall-clock seconds since 1970
        bool operator==(const Decision&) const = default;
    };

    // `stateFile` is read now; `clock` stamps each decision.
    DesktopHost(std::string stateFile, std::function<double()> clock);

    // Registers rtnActivity and isUserAgreeYszc under kActivityClass.
    void install(NativeBridge& bridge);

    std::optional<Decision> lastDecision() const { return decision_; }
    // Keeps the decision and writes it out at once.
    void userAgreed(bool agreed);

    static std::optional<Decision> parse(const std::string& json);
    static std::string serialize(const Decision& d);

  private:
    std::string stateFile_;
    std::function<double()> clock_;
    HostObject activity_;
    std::optional<Decision> decision_;
};

}  // namespace stage
