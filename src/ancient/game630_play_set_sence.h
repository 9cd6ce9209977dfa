#pragma once

#include "reader/play_set_sence.h"

// Play mode of the ancient-poem reader.
class Game630PlaySetSence : public PlaySetSence {
  public:
    // The poem to return to.
    static int id;
    static std::shared_ptr<stage::Scene> createScene(int poem);

    Game630PlaySetSence();
    const char* screenName() const override { return "Game630PlaySetSence"; }

  protected:
    int poemId() const override { return id; }
    std::shared_ptr<stage::Scene> readerScene(int poem) const override;
};
