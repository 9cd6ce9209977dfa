#pragma once

#include <functional>

#include "anthology/play_set_sence.h"

// Play mode of the ancient-poem reader.
class Game630PlaySetSence : public PlaySetSence {
  public:
    using ReaderFactory = std::function<std::shared_ptr<stage::Scene>(int poem)>;

    // The poem to return to.
    static int id;
    // The reader to return to; the ancient-poem reader installs its factory.
    static ReaderFactory readerFactory;
    static std::shared_ptr<stage::Scene> createScene(int poem);

    Game630PlaySetSence();
    const char* screenName() const override { return "Game630PlaySetSence"; }

  protected:
    int poemId() const override { return id; }
    std::shared_ptr<stage::Scene> readerScene(int poem) const override;
};
