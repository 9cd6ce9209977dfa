#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "anthology/result_pages.h"
#include "app/screen.h"
#include "data/resources_db_sqlite_manager.h"
#include "platform/ui/button.h"
#include "platform/ui/edit_box.h"
#include "platform/ui/list_view.h"

// The anthology's entry: kind, author, title and verse criteria, the result
// list with its count line, remembered across visits in the settings store.
class Game120SearchSence : public Screen, public stage::EditBoxDelegate {
  public:
    static std::shared_ptr<stage::Scene> createScene();
    Game120SearchSence() = default;
    ~Game120SearchSence() override;

    const char* screenName() const override { return "Game120SearchSence"; }
    bool init() override;
    void keyback() override;

    QueryResult searchTypeFromDb();
    // The matching poems' "D_ID"s in list order.
    std::vector<int> searchFromDb(int kindId, const std::string& author, const std::string& title,
                                  const std::string& verse);
    void changeListView(int kindId, const std::string& author, const std::string& title,
                        const std::string& verse);

    void typeListSelectedItemEvent(stage::ListView* sender, stage::ListView::EventType type);
    void selectedItemEvent(stage::ListView* sender, stage::ListView::EventType type);
    void onButtonClicked(stage::Widget* sender, stage::Widget::TouchEventType type);

    stage::ListView* resultList() const { return resultList_; }

    void editBoxEditingDidBegin(stage::EditBox* box) override;
    void editBoxReturn(stage::EditBox* box) override { (void)box; }

  protected:
    bool onTouchBegan(stage::Touch* touch, stage::Event* event) override;

  private:
    enum BoxTag { kAuthorBox = 1, kTitleBox = 2, kVerseBox = 3 };

    void buildCriteriaRow();
    void buildKindList();
    void fillKinds();
    stage::EditBox* addEditBox(float xPercent, float yPercent, int tag, const std::string& text);
    void buildResultList();
    std::shared_ptr<stage::Widget> kindItem(const std::string& name) const;
    // An empty result item, and its labels set to one poem's texts.
    std::shared_ptr<stage::Widget> resultItem() const;
    void fillResultItem(stage::Widget* item, const ContentRow& row) const;
    void showResults(std::vector<int> ids);
    std::string countLine();

    ResourcesDbSqliteManager* db_ = nullptr;
    std::map<int, std::string> kinds_;
    std::vector<std::string> kindNames_;  // the kind table's names by list position
    // The result table: position p (from 1) holds the poem at index p - 1;
    // the list texts are read for the rows the list shows.
    std::unique_ptr<ResultPages> results_;
    char countBuffer_[255] = {};
    int editFontSize_ = 40;
    bool selectLock_ = false;

    stage::Sprite* backPicture_ = nullptr;
    stage::Sprite* dropDown_ = nullptr;
    stage::Label* kindValue_ = nullptr;
    stage::ListView* kindList_ = nullptr;
    stage::EditBox* authorBox_ = nullptr;
    stage::EditBox* titleBox_ = nullptr;
    stage::EditBox* verseBox_ = nullptr;
    stage::Button* searchButton_ = nullptr;
    stage::ListView* resultList_ = nullptr;
    stage::Label* countLabel_ = nullptr;
};
