#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "data/resources_db_sqlite_manager.h"
#include "platform/ui/button.h"
#include "platform/ui/list_view.h"
#include "reader/poem_search_sence.h"

// The second collection's entry: author, title and verse criteria and the
// result list with its count line. The criteria and the chosen position live
// in the settings store; a search stores them and builds the screen anew.
class Game630SearchSence : public PoemSearchSence {
  public:
    static std::shared_ptr<stage::Scene> createScene();
    Game630SearchSence();

    const char* screenName() const override { return "Game630SearchSence"; }
    bool init() override;

    QueryResult searchFromDb(std::string author, std::string title, std::string verse);
    // The rows of the chosen 年级's volume only.
    QueryResult keptByGrade(QueryResult rows) const;
    void onButtonClicked(stage::Widget* sender, stage::Widget::TouchEventType type);

  protected:
    size_t resultCount() const override { return results_.size(); }
    std::shared_ptr<stage::Widget> resultRow(ssize_t index,
                                             std::shared_ptr<stage::Widget> reuse) override;
    std::optional<int> poemAt(int position) const override;

  private:
    enum ButtonTag { kSearchButton = 1, kBackButton = 2 };

    void addCaption(const char* key, float yPercent);
    stage::Button* addButton(const char* picture, const char* pressed, float yPercent, int tag);
    void buildResultList(const QueryResult& rows);

    stage::Button* searchButton_ = nullptr;
    stage::Button* backButton_ = nullptr;
    // Results by 1-based list position.
    std::map<int, ContentRow> results_;
};
