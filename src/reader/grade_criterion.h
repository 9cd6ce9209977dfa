#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/scene/node.h"
#include "platform/ui/button.h"
#include "platform/ui/list_view.h"
#include "reader/shelf_texts.h"

class ResourcesDbSqliteManager;

// The 年级 criterion of a search: none, or one textbook volume, whose texts
// the result keeps. Its value shows on a button that opens the list of
// volumes under it; the choice is stored under `key` (0: none) as the
// screen stores its other criteria.
class GradeCriterion {
  public:
    struct Look {
        const char* valuePicture;
        const char* rowPicture;
        const char* rowPressed;
        float valueScale;  // of the value picture
        float rowScale;    // of the list and its rows
        float fontSize;    // of the texts as they show, in design points
    };

    // The shelf read through `db`; the stored volume chosen when the shelf holds it.
    GradeCriterion(ResourcesDbSqliteManager& db, const char* key, std::string noneText);

    // The value at `position` (window points) and its list under it, scaled by
    // `sx`, `sy` as the screen's layout rule scales: added to `parent`, which owns them.
    void addTo(stage::Node* parent, stage::Vec2 position, float sx, float sy, const Look& look);

    // The chosen volume's number; 0 for none.
    int volume() const { return volume_; }
    void store() const;
    // `ids` of `collection` in their order, those of the chosen volume only.
    std::vector<int> keep(const std::vector<int>& ids, Collection collection) const;

    // The stored choice of `key` applied to `ids`, as a reader walking the stored search needs it.
    static std::vector<int> keepStored(ResourcesDbSqliteManager& db, const char* key,
                                       const std::vector<int>& ids, Collection collection);

  private:
    void choose(int index);
    std::string shownName() const;

    std::vector<ShelfVolume> shelf_;
    const char* key_;
    std::string noneText_;
    int volume_ = 0;
    // Owned by the parent's scene graph, living as long as the screen.
    stage::Button* value_ = nullptr;
    stage::ListView* list_ = nullptr;
};
