#pragma once

#include <memory>

#include "app/choice_list_sence.h"
#include "platform/ui/list_view.h"

// The module gate: a swipeable row of the five module pictures between the
// main menu and the modules.
class GateSence : public ChoiceListSence {
  public:
    static int itemNo;
    static bool changeBgMusic;
    static constexpr float kPeriod = 0.2f;

    // Stores both arguments into the class variables, then builds.
    static std::shared_ptr<stage::Scene> createScene(int itemNo, bool changeBgMusic);
    const char* screenName() const override { return "GateSence"; }
    bool init() override;
    // Back to a new main menu.
    void keyback() override;

    stage::ListView* moduleList() const { return list_; }

  protected:
    // Stores the module as "savedItemNo" and opens it.
    void chooseItem(int index) override;

  private:
    void addModuleList();
    // The list item of module n (1-based): its picture in a container.
    std::shared_ptr<stage::Widget> moduleItem(int n);
};
