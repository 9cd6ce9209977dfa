#pragma once

#include <memory>
#include <set>

#include "app/choice_list_sence.h"
#include "platform/ui/list_view.h"

// The recitation trainer's entry: its 45 poems as a vertical list of
// numbered titles, opened with the poem trained last in the middle.
class Game51GateSence : public ChoiceListSence {
  public:
    // The 1-based poem brought into view.
    static int itemNo;
    static constexpr float kPeriod = 2.0f;

    static std::shared_ptr<stage::Scene> createScene(int itemNo);
    const char* screenName() const override { return "Game51GateSence"; }
    bool init() override;
    // Back to the module gate.
    void keyback() override;

    stage::ListView* poemList() const { return list_; }

  protected:
    // Opens the recitation screen on the poem; the choice is not stored here.
    void chooseItem(int index) override;

  private:
    void addPoemList();
    // Poem index + 1's row, made new or refilled from a recycled one.
    std::shared_ptr<stage::Widget> poemRow(ssize_t index, std::shared_ptr<stage::Widget> reuse);

    // The poems recited once, by the learning record: their rows carry the done mark.
    std::set<int> recited_;
};
