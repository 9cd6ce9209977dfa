#pragma once

#include <memory>
#include <string>

#include "platform/ui/edit_box.h"

// A search criterion's edit box as both readers' search screens have it:
// "Marker Felt" in black at `fontSize`, the placeholder in grey at the same
// size, one line of at most `maxLength` characters, holding `text`.
// `delegate` (the screen) outlives the box, which it holds as a child.
struct SearchBoxLook {
    stage::Size size;
    const char* picture;
    int maxLength;
};

std::shared_ptr<stage::EditBox> makeSearchBox(const SearchBoxLook& look, int fontSize,
                                              const std::string& placeholder,
                                              stage::EditBoxDelegate* delegate,
                                              const std::string& text);
