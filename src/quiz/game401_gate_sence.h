#pragma once

#include <memory>
#include <set>

#include "app/choice_list_sence.h"
#include "platform/ui/list_view.h"

// The quiz list: the 40 quiz poems as cards in a horizontal list, centred on
// the poem played last; lifting the finger on a card opens its quiz.
class Game401GateSence : public ChoiceListSence {
  public:
    static int itemId;
    static constexpr float kPeriod = 2.0f;

    // Stores the poem to centre into itemId, then builds.
    static std::shared_ptr<stage::Scene> createScene(int itemId);
    const char* screenName() const override { return "Game401GateSence"; }
    bool init() override;
    // Back to the gate on its stored module.
    void keyback() override;

    stage::ListView* poemList() const { return list_; }
    // The list's rows: card `index` (0-based), made anew or refilled from a
    // row that left the view.
    std::shared_ptr<stage::Widget> card(ssize_t index, std::shared_ptr<stage::Widget> reuse);

  protected:
    // Opens the quiz of the card.
    void chooseItem(int index) override;

  private:
    enum CardTag { kNumberTag = 1, kTitleTag = 2, kAuthorTag = 3, kPictureTag = 4, kDoneTag = 5 };

    void addPoemList();
    std::shared_ptr<stage::Widget> emptyCard();
    stage::Vec2 titlePlace() const;
    stage::Vec2 authorPlace() const;
    void fitCardTexts(const stage::Widget& item, const stage::Label& number, stage::Label& title,
                      stage::Label& author);

    stage::Size cardSize_;
    // The poems solved once, by the learning record: their cards carry the done mark.
    std::set<int> solved_;
};
