#pragma once

#include <memory>

#include "app/screen.h"
#include "platform/ui/list_view.h"

// The recitation trainer's entry: its 45 poems as a vertical list of
// numbered titles, opened with the poem trained last in the middle.
class Game51GateSence : public Screen {
  public:
    // The 1-based poem brought into view.
    static int itemNo;
    static constexpr int kPoems = 45;
    static constexpr float kPeriod = 2.0f;

    static std::shared_ptr<stage::Scene> createScene(int itemNo);
    const char* screenName() const override { return "Game51GateSence"; }
    bool init() override;
    // Back to the module gate.
    void keyback() override;

    void selectedItemEvent(stage::ListView* sender, stage::ListView::EventType type);
    void selectedItemEventScrollView(stage::Widget* sender, stage::ScrollView::EventType type);

    stage::ListView* poemList() const { return list_; }

  protected:
    void onTouchEnded(stage::Touch* touch, stage::Event* event) override;

  private:
    void addPoemList();
    // Poem index + 1's row, made new or refilled from a recycled one.
    std::shared_ptr<stage::Widget> poemRow(ssize_t index, std::shared_ptr<stage::Widget> reuse);

    stage::Sprite* backButton_ = nullptr;
    stage::ListView* list_ = nullptr;
};
