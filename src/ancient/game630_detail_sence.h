#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/resources_db_sqlite_manager.h"
#include "platform/ui/button.h"
#include "platform/ui/scroll_view.h"
#include "reader/poem_reader_sence.h"

// One poem of the second collection: title, author, the poem in a scroll
// area and four commentary pages under tabs, recited at once, with play /
// pause, slider, time line, previous / next through the last search and the
// stored play mode applied when the clip ends.
class Game630DetailSence : public PoemReaderSence {
  public:
    // "id" of the poem shown.
    static int shiCiId;
    static std::shared_ptr<stage::Scene> createScene(int poem);

    Game630DetailSence();
    ~Game630DetailSence() override;

    const char* screenName() const override { return "Game630DetailSence"; }
    bool init() override;

    QueryResult searchFromDb(std::string author, std::string title, std::string verse);
    void string_replace(std::string& text, const std::string& sequence,
                        const std::string& replacement);
    void onTypeButtonClicked(stage::Widget* sender, stage::Widget::TouchEventType type);
    void updateDesLabel(int tab);
    std::string getVoiceFile(const std::string& name) const;
    void playVoice();
    void pauseVoice();
    void resumeVoice();
    void stopVoice();

  protected:
    int poemNumber() const override { return shiCiId; }
    std::string recitationFile() const override { return getVoiceFile(filename_); }
    Collection recordCollection() const override { return Collection::Ancient; }
    std::vector<int> storedResult() override;

  private:
    void loadPoem();
    void buildTexts();
    void buildPoemArea();
    void buildDescriptionArea();
    void buildTabs();
    void markTab(int tab);

    ResourcesDbSqliteManager* db_ = nullptr;
    std::string filename_, title_, author_, content_, yiwen_, zhushi_, shangxi_, jianjie_;
    stage::Label* desLabel_ = nullptr;
    stage::ScrollView* desScrollView_ = nullptr;
    float desViewWidth_ = 380;
    float desViewHeight_ = 190;
    float desContentHeight_ = 3000;
    stage::Button* tabs_[4] = {};
};
