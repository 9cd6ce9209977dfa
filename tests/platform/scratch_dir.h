#pragma once

#include <string>

#include "support/temp_dir.h"

// A TempDir whose path has no trailing separator.
class ScratchDir : public TempDir {
  public:
    std::string path() const {
        std::string p = TempDir::path();
        p.pop_back();
        return p;
    }
};
