#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/screen.h"
#include "data/resources_db_sqlite_manager.h"
#include "library/library_queries.h"
#include "platform/ui/button.h"
#include "platform/ui/edit_box.h"
#include "platform/ui/list_view.h"

// The library's search: author, title and text boxes, a dynasty and a form
// choice, the ranked results in a virtualised list. The criteria live in the
// settings store, so the way back from a reader finds the same list.
class LibrarySence : public Screen, public stage::EditBoxDelegate {
  public:
    static std::shared_ptr<stage::Scene> createScene();

    const char* screenName() const override { return "LibrarySence"; }
    bool init() override;
    void keyback() override;
    void editBoxReturn(stage::EditBox*) override {}

  private:
    enum Tag { kAuthorBox = 1, kTitleBox = 2, kTextBox = 3, kSearchButton = 10 };
    struct Choice {
        const char* key;                 // stored number
        const char* table;               // its names
        std::vector<std::string> names;  // names[0] = any
        int value = 0;
        stage::Button* button = nullptr;
    };

    void addCriteria();
    stage::EditBox* addBox(const char* captionKey, const char* storedKey, int tag, float y);
    void addChoice(Choice& choice, float x);
    void addSearchButton();
    void addResultList();
    void search();
    void storeCriteria();
    std::shared_ptr<stage::Widget> resultRow(ssize_t index, std::shared_ptr<stage::Widget> reuse);
    const ContentRow* rowAt(size_t index);
    void open(size_t index);

    std::unique_ptr<ResourcesDbSqliteManager> db_;
    Choice dynasty_{"library_dynasty", "t_dynasty", {}};
    Choice form_{"library_form", "t_form", {}};
    // The scene graph owns the widgets; they live as long as the screen.
    stage::EditBox* authorBox_ = nullptr;
    stage::EditBox* titleBox_ = nullptr;
    stage::EditBox* textBox_ = nullptr;
    stage::ListView* list_ = nullptr;
    stage::Label* countLabel_ = nullptr;
    std::vector<int64_t> ids_;
    // Rows read a page at a time as the list reaches them.
    std::map<size_t, ContentRow> rows_;
    bool opening_ = false;
    bool available_ = false;
};
