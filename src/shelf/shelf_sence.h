#pragma once

#include <memory>
#include <set>
#include <vector>

#include "app/screen.h"
#include "data/resources_db_sqlite_manager.h"
#include "platform/ui/list_view.h"
#include "reader/shelf_texts.h"

// The textbook shelf, "课本": the volumes down the left, the chosen volume's
// recitation texts in textbook order on the right, each with its unit and a
// mark once learned. A text opens in its reader, whose back returns here to
// the same volume and row. The volume opened last is kept in the settings.
class ShelfSence : public Screen {
  public:
    static constexpr const char* kVolumeKey = "shelf_volume";
    // The row of the volume's list opened last in this run, so back lands there.
    static int selectedRow;

    static std::shared_ptr<stage::Scene> createScene();
    const char* screenName() const override { return "ShelfSence"; }
    bool init() override;
    // Back to the menu.
    void keyback() override;

    const std::vector<ShelfVolume>& volumes() const { return volumes_; }
    // Index into volumes() of the volume shown; -1 when the shelf is empty.
    int shownVolume() const { return shown_; }
    // Shows the texts of volumes()[index]: the volume stored as the one opened
    // last when the learner leaves the shelf.
    void showVolume(int index);

  protected:
    bool onTouchBegan(stage::Touch* touch, stage::Event* event) override;

  private:
    void readShelfAndRecord();
    // The stored volume when the shelf holds it, else the first.
    int storedVolume() const;
    std::shared_ptr<stage::ListView> column(float width, float xPercent) const;
    void addVolumeList();
    void addTextList();
    std::shared_ptr<stage::Widget> volumeRow(int index, std::shared_ptr<stage::Widget> reuse);
    std::shared_ptr<stage::Widget> textRow(int index, std::shared_ptr<stage::Widget> reuse);
    void openText(const ShelfText& text, int row);
    void findPractice();
    void rememberVolume();
    void practise(int row);

    ResourcesDbSqliteManager db_;
    std::vector<ShelfVolume> volumes_;
    std::set<PoemRef> learned_;
    int shown_ = -1;
    // Owned by the scene graph, living as long as the screen.
    stage::ListView* volumeList_ = nullptr;
    stage::ListView* textList_ = nullptr;
    stage::Sprite* backButton_ = nullptr;
    bool leaving_ = false;
};
