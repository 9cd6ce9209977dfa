#pragma once

#include <array>
#include <memory>
#include <vector>

#include "app/screen.h"
#include "data/resources_db_sqlite_manager.h"
#include "platform/ui/list_view.h"
#include "review/daily_round.h"
#include "review/learning_days.h"
#include "review/review_lists.h"

// The daily review, top down: the day's round ("开始今日复习"), the days in a
// row with the last week (a tap shows the month), today's poem, the poems due
// today, the favourites and every learned poem with how well it is held, and
// the poems learned per week. An empty section is one line saying what will
// come there; the sections close up and a long one scrolls in its own list.
// A row opens its poem where it is practised best (quiz, else trainer, else
// its reader), and back from there comes here again.
class ReviewSence : public Screen {
  public:
    static constexpr float kPeriod = 2.0f;
    // Between two poems of the round the screen shows where the round stands.
    static constexpr float kRoundPause = 1.0f;

    static std::shared_ptr<stage::Scene> createScene();
    const char* screenName() const override { return "ReviewSence"; }
    bool init() override;
    // Back to the menu.
    void keyback() override;

    const ReviewLists& lists() const { return lists_; }
    const DailyRound& round() const { return round_; }
    bool isCalendarShown() const { return calendar_ != nullptr; }

  protected:
    bool onTouchBegan(stage::Touch* touch, stage::Event* event) override;

  private:
    struct Section {
        const char* countKey;  // "strings.plist" text of the count line, "%d" for the number
        const char* emptyKey;  // the line shown instead of an empty list
        const std::vector<ReviewRow>* rows;
        int visibleRows;
        bool showRecall;
    };

    void readRecord();
    // Passes over the round's poems done since they were opened; true when any was.
    bool settleRound();
    bool stepDone(const ReviewRow* row);
    void startRound();
    void openRoundStep();
    void saveRound();

    // Layout, top down from `top_` in design units.
    float take(float height);
    std::array<int, 4> visibleRows() const;
    void addStartButton();
    void addRoundLine();
    void addSection(const Section& section);
    std::shared_ptr<stage::Widget> poemRow(const ReviewRow& row, bool showRecall,
                                           std::shared_ptr<stage::Widget> reuse);
    std::shared_ptr<stage::Scene> sceneOfPoem(const PoemCatalogue::Entry& poem);
    void openPoem(const PoemCatalogue::Entry& poem);

    // review_progress.cpp: the days in a row, the week chart, the month.
    void addStreak();
    void addWeekChart();
    void showCalendar();
    void closeCalendar();

    // A step of the round was opened in this run: coming back, the round goes
    // on by itself (after a restart it waits for the button).
    static bool roundStepOpened_;

    ResourcesDbSqliteManager db_;
    ReviewLists lists_;
    LearningDays days_{{}};
    std::array<int, 12> weeks_{};
    DailyRound round_;
    int today_ = 0;
    float top_ = 0;
    // Owned by the scene graph, living as long as the screen.
    stage::Sprite* backButton_ = nullptr;
    stage::Sprite* startButton_ = nullptr;
    stage::Node* streakRow_ = nullptr;
    stage::Node* calendar_ = nullptr;
    bool leaving_ = false;
};
