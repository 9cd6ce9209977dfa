#pragma once

#include <string>
#include <vector>

#include "app/screen.h"
#include "menu/menu_sence.h"
#include "support/app_fixture.h"

// Stands in for the host activity: counts activity look-ups and keeps every
// decision it is told, in order.
struct RecordingHost {
    std::vector<bool> decisions;
    int activityRequests = 0;
    stage::HostObject activity = std::make_shared<int>(7);

    void install(stage::NativeBridge& bridge) {
        bridge.registerStaticMethod(MenuSence::kActivityClass, "rtnActivity",
                                    "()Ljava/lang/Object;",
                                    [this](const stage::HostObject&, const auto&) {
                                        ++activityRequests;
                                        return stage::BridgeValue(activity);
                                    });
        bridge.registerMethod(MenuSence::kActivityClass, "isUserAgreeYszc", "(Z)V",
                              [this](const stage::HostObject& self, const auto& args) {
                                  EXPECT_EQ(self, activity) << "called on another object";
                                  decisions.push_back(std::get<bool>(args[0]));
                                  return stage::BridgeValue();
                              });
    }
};

class MenuFixture : public AppFixture {
  protected:
    // Boots with "appUseTime_new" preset (0: the first start), until the menu shows.
    AppSession& startToMenuWithCounter(int counter) {
        AppSession& s = start();
        settings().setIntegerForKey("appUseTime_new", counter);
        EXPECT_TRUE(waitForScreen("MenuSence"));
        return s;
    }
    // A menu without the consent dialog, as on every start after the first.
    AppSession& startToQuietMenu() { return startToMenuWithCounter(1); }

    stage::Journal& journal() { return platform().journal(); }

    MenuSence* menu() { return screen<MenuSence>(); }
};
