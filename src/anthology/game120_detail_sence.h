#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/resources_db_sqlite_manager.h"
#include "reader/poem_reader_sence.h"

// One poem of the anthology with its introduction, recited at once, with
// play / pause, a progress slider, a time line, previous / next through the
// last search and the stored play mode applied when the recitation ends.
class Game120DetailSence : public PoemReaderSence {
  public:
    // "D_ID" of the poem shown.
    static int id;
    static std::shared_ptr<stage::Scene> createScene(int poem);
    // "game120_shi/shi_007.mp3" for poem 7: three digits at least.
    static std::string getShiMp3File(int poem);

    Game120DetailSence();
    ~Game120DetailSence() override;

    const char* screenName() const override { return "Game120DetailSence"; }
    bool init() override;

    void playShi();
    void pauseShi();
    void resumeShi();
    void stopShi();
    // The search screen's query: the matching poems' "D_ID"s in list order.
    std::vector<int> searchFromDb(int kindId, const std::string& author, const std::string& title,
                                  const std::string& verse);

  protected:
    int poemNumber() const override { return id; }
    std::string recitationFile() const override { return getShiMp3File(id); }
    Collection recordCollection() const override { return Collection::Anthology; }
    std::vector<int> storedResult() override;

  private:
    void loadPoem();
    void buildTexts();
    void buildPoemPanel();
    void buildIntroPanel();

    ResourcesDbSqliteManager* db_ = nullptr;
    std::string title_, kind_, author_, poem_, intro_;
    char kindBuffer_[256] = {};
};
