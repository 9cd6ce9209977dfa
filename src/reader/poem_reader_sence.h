#pragma once

#include <string>
#include <vector>

#include "app/screen.h"
#include "data/resources_db_sqlite_manager.h"
#include "reader/poem_area.h"
#include "reader/reader_collection.h"
#include "reader/recitation.h"
#include "record/poem_ref.h"

// What the two poem readers share below their texts: the recitation with its
// slider and time line, the back / previous / play-pause / next / settings
// bar with its navigation lock, the play mode applied at the end of a clip
// and the walk through the stored search. A reader builds its texts, then
// calls resetPlayback(), addControls() and starts its clip.
class PoemReaderSence : public Screen {
  public:
    // Stops the clip and returns to the search.
    void keyback() override;
    // The next or previous poem of the stored search, wrapping at both ends;
    // with no row to go to the reader stays.
    void changeToNextSence();
    void changeToPrevSence();
    void updateTimeLabel(float current, float total);

    const Recitation& recitation() const { return recitation_; }
    const PoemArea& poemArea() const { return poemArea_; }

  protected:
    explicit PoemReaderSence(const ReaderCollection& collection);

    // The class-level number of the poem shown.
    virtual int poemNumber() const = 0;
    virtual std::string recitationFile() const = 0;
    // The collection the poem belongs to in the learning record.
    virtual Collection recordCollection() const = 0;
    // The stored criteria's search, run anew: the poem numbers in list order.
    virtual std::vector<int> storedResult() = 0;

    // The title label at its size by byte length; the longest titles wrap in a box.
    stage::Label* addTitle(const std::string& title, float xPercent, float yPercent);
    // A text for a scroll area: "Arial" at `fontSize` in a top-aligned `box`, drawn at half size.
    std::shared_ptr<stage::Label> makeAreaLabel(const std::string& text, float fontSize,
                                                stage::Size box, stage::TextHAlign align) const;

    // The poem area, its lower-left corner at `lowerLeft` (window points):
    // `lines` one under another in "Arial" at `fontSize`, centred in a
    // top-aligned `box` that grows to the text; `view` and `content` in design
    // units. It lights the line recited.
    PoemArea& addPoemArea(std::vector<std::string> lines, stage::Vec2 lowerLeft, stage::Size view,
                          stage::Size content, float fontSize, stage::Size box);
    // A commentary page's area: as tall as its text, at least its view. The
    // area and its label (into `label` when given) belong to this screen's
    // scene graph and live as long as the screen.
    stage::ScrollView* addCommentaryArea(const std::string& text, stage::Vec2 lowerLeft,
                                         stage::Size view, stage::Size content, float fontSize,
                                         stage::Size box, stage::Label** label = nullptr);

    // Play mode from the store, navigation armed.
    void resetPlayback();
    // The slider, the empty time line and the bar pictures, the pause picture
    // showing, and the favourite toggle in the top right corner.
    void addControls();

    bool onTouchBegan(stage::Touch* touch, stage::Event* event) override;
    void periodic(float dt) override;

    const ReaderCollection& collection_;
    Recitation recitation_;
    PoemArea poemArea_;
    int playType_ = 0;
    bool navigationArmed_ = true;
    stage::Color3B textColor_ = stage::Color3B::black();

  private:
    stage::Sprite* addBarPicture(const char* suffix, const ReaderCollection::Place& place);
    // The 拼音 toggle: "btn_pinyin.png", lit "btn_pinyin_on.png".
    void addPinyinToggle();
    // Clears the lock; false when it was cleared already.
    bool disarm();
    void playStepEffect();
    void stepThroughSearch(int step);
    void onRecitationEnded();
    void fadeTo(std::shared_ptr<stage::Scene> scene);

    stage::Sprite* backPicture_ = nullptr;
    stage::Sprite* prevPicture_ = nullptr;
    stage::Sprite* playPicture_ = nullptr;
    stage::Sprite* nextPicture_ = nullptr;
    stage::Sprite* setPicture_ = nullptr;
    stage::Label* timeLabel_ = nullptr;
};
