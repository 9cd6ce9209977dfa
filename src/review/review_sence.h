#pragma once

#include <memory>
#include <vector>

#include "app/screen.h"
#include "data/resources_db_sqlite_manager.h"
#include "platform/ui/list_view.h"
#include "review/review_lists.h"

// The daily review: today's poem, the poems due today, the favourites and
// every learned poem, each as a list under its count line. A row opens its
// poem where it is practised best (quiz, else trainer, else its reader), and
// back from there comes here again.
class ReviewSence : public Screen {
  public:
    static constexpr float kPeriod = 2.0f;

    static std::shared_ptr<stage::Scene> createScene();
    const char* screenName() const override { return "ReviewSence"; }
    bool init() override;
    // Back to the menu.
    void keyback() override;

    const ReviewLists& lists() const { return lists_; }

  protected:
    bool onTouchBegan(stage::Touch* touch, stage::Event* event) override;

  private:
    struct Section {
        const char* countKey;  // "strings.plist" text of the count line, "%d" for the number
        const std::vector<ReviewRow>* rows;
        float countY, listY, listHeight;  // percent, percent, design units
    };

    void readRecord();
    void addSection(const Section& section);
    std::shared_ptr<stage::Widget> poemRow(const ReviewRow& row,
                                           std::shared_ptr<stage::Widget> reuse);
    void openPoem(const PoemCatalogue::Entry& poem);

    ResourcesDbSqliteManager db_;
    ReviewLists lists_;
    // Owned by the scene graph, living as long as the screen.
    stage::Sprite* backButton_ = nullptr;
    bool leaving_ = false;
};
