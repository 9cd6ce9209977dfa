#pragma once

#include <map>
#include <memory>
#include <string>

#include "app/screen.h"
#include "data/resources_db_sqlite_manager.h"
#include "platform/ui/button.h"
#include "platform/ui/edit_box.h"
#include "platform/ui/list_view.h"

// The second collection's entry: author, title and verse criteria and the
// result list with its count line. The criteria and the chosen position live
// in the settings store; a search stores them and builds the screen anew.
class Game630SearchSence : public Screen, public stage::EditBoxDelegate {
  public:
    static std::shared_ptr<stage::Scene> createScene();
    Game630SearchSence() = default;
    ~Game630SearchSence() override;

    const char* screenName() const override { return "Game630SearchSence"; }
    bool init() override;
    void keyback() override;

    QueryResult searchFromDb(std::string author, std::string title, std::string verse);
    void onButtonClicked(stage::Widget* sender, stage::Widget::TouchEventType type);
    void selectedItemEvent(stage::ListView* sender, stage::ListView::EventType type);

    void editBoxEditingDidBegin(stage::EditBox* box) override;
    void editBoxReturn(stage::EditBox* box) override { (void)box; }

  private:
    enum BoxTag { kTitleBox = 1, kVerseBox = 2, kAuthorBox = 3 };
    enum ButtonTag { kSearchButton = 1, kBackButton = 2 };

    void addCaption(const char* key, float yPercent);
    stage::EditBox* addEditBox(float yPercent, int tag, const std::string& text);
    stage::Button* addButton(const char* picture, const char* pressed, float yPercent, int tag);
    void buildResultList(const QueryResult& rows);
    std::shared_ptr<stage::Widget> resultItem(ssize_t index, std::shared_ptr<stage::Widget> reuse);
    std::string countLine();

    char countBuffer_[256] = {};
    int editFontSize_ = 40;
    stage::EditBox* titleBox_ = nullptr;
    stage::EditBox* verseBox_ = nullptr;
    stage::EditBox* authorBox_ = nullptr;
    stage::Button* searchButton_ = nullptr;
    stage::Button* backButton_ = nullptr;
    ResourcesDbSqliteManager* db_ = nullptr;
    stage::ListView* resultList_ = nullptr;
    std::map<int, ContentRow> results_;
    stage::Label* countLabel_ = nullptr;
    bool selectLock_ = false;
};
