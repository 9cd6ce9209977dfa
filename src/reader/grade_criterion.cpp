/*
 * Narrows lists of poem ids to one volume of the shelf, chosen from a drop-down list under a
 * button. addTo builds both widgets; choose changes the volume in memory and on the button, and
 * store alone writes it to the settings. The constructor and keepStored read it back under the
 * same kind of key, and keep does the filtering. Volume 0 means no restriction.
 */
#include "reader/grade_criterion.h"

#include <algorithm>

#include "app/game_util.h"
#include "platform/platform.h"
#include "platform/system/settings_store.h"
#include "reader/list_row.h"

using namespace stage;

namespace {

constexpr int kVisibleRows = 5;

// A stored number that no volume on the shelf carries counts as 0; otherwise the button would show
// the text for no choice while keep still filtered.
int storedVolume(const std::vector<ShelfVolume>& shelf, const char* key) {
    const int stored = Platform::get().settings().getIntegerForKey(key, 0);
    const bool held = std::any_of(shelf.begin(), shelf.end(),
                                  [&](const ShelfVolume& v) { return v.number == stored; });
    return held ? stored : 0;
}

}  // namespace

GradeCriterion::GradeCriterion(ResourcesDbSqliteManager& db, const char* key, std::string noneText)
    : shelf_(readShelf(db)), key_(key), noneText_(std::move(noneText)) {
    volume_ = storedVolume(shelf_, key_);
}

std::string GradeCriterion::shownName() const {
    for (const ShelfVolume& v : shelf_) {
        if (v.number == volume_) {
            return v.name;
        }
    }
    return noneText_;
}

void GradeCriterion::addTo(Node* parent, Vec2 position, float sx, float sy, const Look& look) {
    auto value = Button::create(look.valuePicture);
    value->setTouchEnabled(true);
    value->setTitleText(shownName());
    // Divided by the scale set below, which would otherwise shrink or enlarge the text too: size
    // 30 at valueScale 0.5 is set as 60.
    value->setTitleFontSize(look.fontSize / look.valueScale);
    if (Label* title = value->getTitleLabel()) {
        title->setTextColor(Color3B::black());
    }
    value->setPosition(position);
    value->setScale(sx * look.valueScale, sy * look.valueScale);
    // The handlers and the data source hold this, so the criterion must stay at its address for as
    // long as the widgets can call them.
    value->addClickEventListener([this](Widget*) {
        GameUtil::playButtonEffect();
        list_->setVisible(!list_->isVisible());
    });
    // Read before value is moved away. The list hangs by its top edge half this height below the
    // button's position: at y 400 with a height of 60 it starts at 370.
    const float valueHeight = value->getContentSize().height * sy * look.valueScale;
    value_ = parent->add(std::move(value), 1);

    // "不限", then every volume of the shelf.
    const Size rowSize = itemWithButton(look.rowPicture, look.rowPressed)->getContentSize();
    auto list = ListView::create();
    list->setDirection(ScrollView::Direction::Vertical);
    list->setBounceEnabled(false);
    list->setContentSize(Size(rowSize.width, rowSize.height * kVisibleRows));
    list->setAnchorPoint(Vec2(0.5f, 1));
    list->setPosition(Vec2(position.x, position.y - valueHeight / 2));
    list->setScale(sx * look.rowScale, sy * look.rowScale);
    list->setVisible(false);
    // A row label is drawn at half its size within the row.
    const float fontSize = look.fontSize / look.rowScale * 2;
    // One row more than there are volumes, for the entry without restriction. look is captured by
    // value because rows may still be built after addTo has returned.
    list->setDataSource(ssize_t(shelf_.size() + 1), rowSize,
                        [this, look, fontSize](ssize_t index, std::shared_ptr<Widget>) {
                            auto row = itemWithButton(look.rowPicture, look.rowPressed);
                            const std::string name =
                                index == 0 ? noneText_ : shelf_[size_t(index - 1)].name;
                            addItemLabel(row.get(), name, fontSize, 0.08f, Color3B::black());
                            return row;
                        });
    list->addEventListener([this](ListView* sender, ListView::EventType type) {
        if (type == ListView::EventType::SelectedItemEnd) {
            GameUtil::playButtonEffect();
            choose(int(sender->getCurSelectedIndex()));
        }
    });
    list_ = parent->add(std::move(list), 3);
}

void GradeCriterion::choose(int index) {
    // An index equal to the shelf's size is valid, because row 0 is no volume: with 12 volumes, 12
    // picks shelf_[11] and 13 is ignored.
    if (index < 0 || size_t(index) > shelf_.size()) {
        return;
    }
    volume_ = index == 0 ? 0 : shelf_[size_t(index - 1)].number;
    value_->setTitleText(shownName());
    list_->setVisible(false);
}

void GradeCriterion::store() const {
    Platform::get().settings().setIntegerForKey(key_, volume_);
}

// Keeps the order of ids, and any repeats among them; the set only answers whether a poem belongs
// to the volume.
std::vector<int> GradeCriterion::keep(const std::vector<int>& ids, Collection collection) const {
    if (volume_ == 0) {
        return ids;
    }
    const std::set<int> held = poemsOfVolume(shelf_, volume_, collection);
    std::vector<int> kept;
    std::copy_if(ids.begin(), ids.end(), std::back_inserter(kept),
                 [&](int id) { return held.count(id) > 0; });
    return kept;
}

std::vector<int> GradeCriterion::keepStored(ResourcesDbSqliteManager& db, const char* key,
                                            const std::vector<int>& ids, Collection collection) {
    if (Platform::get().settings().getIntegerForKey(key, 0) == 0) {
        return ids;  // no volume chosen: no need to read the shelf
    }
    // A temporary criterion checks the stored number against the shelf, so an unknown volume also
    // returns ids whole. Its text for no choice is empty because it is not shown.
    return GradeCriterion(db, key, "").keep(ids, collection);
}
