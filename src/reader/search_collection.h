#pragma once

#include "platform/backend/backend.h"
#include "platform/base/geometry.h"
#include "reader/reader_collection.h"
#include "reader/search_box.h"
#include "record/poem_ref.h"

// Where the two search screens differ, as names, keys and places. The
// criteria boxes, the result list with its count line, the choice of a poem
// and the way back are one code (PoemSearchSence).
struct SearchCollection {
    // Position in percent of the window.
    struct Place {
        float x, y;
    };
    // A criterion's stored text and its box's tag.
    struct Criterion {
        const char* key;
        int tag;
    };

    // The reader the result opens, and the key of the chosen 1-based position.
    const ReaderCollection& reader;
    Criterion author, title, verse;
    SearchBoxLook box;
    const char* placeholderKey;  // the text an empty box shows

    stage::Size listSize;
    float itemsMargin;
    Place list;
    // A result row is a panel of this button's size.
    const char* itemPicture;
    const char* itemPressed;

    // The count line: "<before> <count> <after>".
    const char* countBeforeKey;
    const char* countAfterKey;
    float countFontSize;
    Place count;
    stage::Color3B countColor;

    stage::TransitionKind backTransition;  // to the gate

    // The collection searched, and the stored 年级 criterion (0: no volume).
    Collection collection;
    const char* gradeKey;
    Place grade, gradeCaption;
};

extern const SearchCollection kAnthologySearch;
extern const SearchCollection kAncientSearch;
