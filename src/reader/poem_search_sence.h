#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/screen.h"
#include "data/resources_db_sqlite_manager.h"
#include "platform/ui/edit_box.h"
#include "platform/ui/list_view.h"
#include "reader/grade_criterion.h"
#include "reader/search_collection.h"

// What the two search screens share: music stopped, one accessor and the
// selection lock per visit; the author, title and verse boxes with their
// font reset; the result list on a data source, brought to the stored
// position, with its count line; a poem chosen once, faded to the reader;
// the criteria stored with position 1; back to the gate. A screen builds its
// own layout in order from these pieces and keeps its own results.
class PoemSearchSence : public Screen, public stage::EditBoxDelegate {
  public:
    ~PoemSearchSence() override;

    // Base layer, music stopped, the accessor, the selection lock and the
    // edit font size. False only when the base layer fails.
    bool init() override;
    // To the gate on the stored module.
    void keyback() override;
    // A poem chosen: only at the end of a selection, and once per screen.
    void selectedItemEvent(stage::ListView* sender, stage::ListView::EventType type);

    stage::ListView* resultList() const { return resultList_; }

    void editBoxEditingDidBegin(stage::EditBox* box) override;
    void editBoxReturn(stage::EditBox* box) override { (void)box; }

  protected:
    explicit PoemSearchSence(const SearchCollection& collection);

    std::string storedText(const SearchCollection::Criterion& criterion) const;
    // The criterion's box at a place, holding its stored text.
    stage::EditBox* addCriterionBox(const SearchCollection::Criterion& criterion, float xPercent,
                                    float yPercent);
    // The empty result list; showResults() gives it its rows.
    void addResultList();
    // The list shows resultCount() rows, made or refilled by resultRow().
    void showResults();
    // The stored position centred; a position without an item leaves the list at its start.
    void jumpToStoredPosition();
    // The 年级 criterion at the collection's place, holding its stored volume.
    void addGradeCriterion();
    // `ids` of the collection, those of the chosen volume only (all without a grade criterion).
    std::vector<int> keepGrade(const std::vector<int>& ids) const;
    void addCountLabel();
    std::string countLine();
    // The three box texts and the volume as the stored criteria, and position 1.
    void storeCriteria();
    void fadeTo(std::shared_ptr<stage::Scene> scene);

    virtual size_t resultCount() const = 0;
    // Row `index` (from 0): `reuse`, when given, is a row this screen made.
    virtual std::shared_ptr<stage::Widget> resultRow(ssize_t index,
                                                     std::shared_ptr<stage::Widget> reuse) = 0;
    // The number of the poem at a 1-based position; none past the result.
    virtual std::optional<int> poemAt(int position) const = 0;

    const SearchCollection& collection_;
    // Owned by the screen, deleted with it.
    ResourcesDbSqliteManager* db_ = nullptr;
    int editFontSize_ = 40;
    bool selectLock_ = false;
    // The scene graph owns the widgets; they live as long as the screen.
    stage::EditBox* authorBox_ = nullptr;
    stage::EditBox* titleBox_ = nullptr;
    stage::EditBox* verseBox_ = nullptr;
    stage::ListView* resultList_ = nullptr;
    stage::Label* countLabel_ = nullptr;
    std::unique_ptr<GradeCriterion> grade_;

  private:
    char countBuffer_[256] = {};
};
