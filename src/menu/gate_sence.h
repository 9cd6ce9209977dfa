#pragma once

#include <memory>

#include "app/screen.h"
#include "platform/ui/list_view.h"

// The module gate: a swipeable row of the five module pictures between the
// main menu and the modules.
class GateSence : public Screen {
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

    void selectedItemEvent(stage::ListView* sender, stage::ListView::EventType type);
    void selectedItemEventScrollView(stage::Widget* sender, stage::ScrollView::EventType type);

    stage::ListView* moduleList() const { return listView_; }

  protected:
    void onTouchEnded(stage::Touch* touch, stage::Event* event) override;

  private:
    void addModuleList();
    // The list item of module n (1-based): its picture in a container.
    std::shared_ptr<stage::Widget> moduleItem(int n);
    void backToMenu();

    stage::Sprite* backButton_ = nullptr;
    stage::ListView* listView_ = nullptr;
};
