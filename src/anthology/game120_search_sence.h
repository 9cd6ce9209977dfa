#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "anthology/result_pages.h"
#include "data/resources_db_sqlite_manager.h"
#include "platform/ui/button.h"
#include "platform/ui/list_view.h"
#include "reader/poem_search_sence.h"

// The anthology's entry: kind, author, title and verse criteria, the result
// list with its count line, remembered across visits in the settings store.
class Game120SearchSence : public PoemSearchSence {
  public:
    static std::shared_ptr<stage::Scene> createScene();
    Game120SearchSence();

    const char* screenName() const override { return "Game120SearchSence"; }
    bool init() override;

    QueryResult searchTypeFromDb();
    // The matching poems' "D_ID"s in list order.
    std::vector<int> searchFromDb(int kindId, const std::string& author, const std::string& title,
                                  const std::string& verse);
    void changeListView(int kindId, const std::string& author, const std::string& title,
                        const std::string& verse);

    void typeListSelectedItemEvent(stage::ListView* sender, stage::ListView::EventType type);
    void onButtonClicked(stage::Widget* sender, stage::Widget::TouchEventType type);

  protected:
    bool onTouchBegan(stage::Touch* touch, stage::Event* event) override;
    size_t resultCount() const override { return results_->size(); }
    std::shared_ptr<stage::Widget> resultRow(ssize_t index,
                                             std::shared_ptr<stage::Widget> reuse) override;
    std::optional<int> poemAt(int position) const override;

  private:
    void buildCriteriaRow();
    void buildKindList();
    void fillKinds();
    std::shared_ptr<stage::Widget> kindItem(const std::string& name) const;
    // An empty result item, and its labels set to one poem's texts.
    std::shared_ptr<stage::Widget> resultItem() const;
    void fillResultItem(stage::Widget* item, const ContentRow& row) const;

    std::map<int, std::string> kinds_;
    std::vector<std::string> kindNames_;  // the kind table's names by list position
    // The result table: position p (from 1) holds the poem at index p - 1;
    // the list texts are read for the rows the list shows.
    std::unique_ptr<ResultPages> results_;

    stage::Sprite* backPicture_ = nullptr;
    stage::Sprite* dropDown_ = nullptr;
    stage::Label* kindValue_ = nullptr;
    stage::ListView* kindList_ = nullptr;
    stage::Button* searchButton_ = nullptr;
};
