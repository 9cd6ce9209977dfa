#pragma once

#include "reader/play_set_sence.h"

// Play mode of the anthology reader.
class Game120PlaySetSence : public PlaySetSence {
  public:
    // The poem to return to.
    static int id;
    static std::shared_ptr<stage::Scene> createScene(int poem);

    Game120PlaySetSence();
    const char* screenName() const override { return "Game120PlaySetSence"; }

  protected:
    int poemId() const override { return id; }
    std::shared_ptr<stage::Scene> readerScene(int poem) const override;
};
