#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "library_text.h"

// The collections of the chinese-poetry package the library takes in, in the
// order their texts are listed when fame does not decide.
enum class Kind { Shi, Ci, Qu, ChuCi, ShiJing, Mixed };

struct Collection {
    const char* name;       // shown as the text's source
    const char* directory;  // under the package's dist/
    const char* prefix;     // file names starting with it ("" = every .json)
    int dynasty;
    Kind kind;
    const char* author;  // for collections whose texts name none
    bool simplified;     // the source already is in simplified characters
};

const std::vector<Collection>& collections();

// The collection's files in reading order (numbered files by their number).
std::vector<std::filesystem::path> collectionFiles(const std::filesystem::path& dist,
                                                   const Collection& c);

// The texts of one file; an unreadable file gives an error line instead.
struct FileTexts {
    std::vector<LibraryText> texts;
    std::string error;
};
FileTexts readCollectionFile(const std::filesystem::path& file, const Collection& c,
                             int collectionIndex);
