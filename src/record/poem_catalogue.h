#pragma once

#include <map>
#include <string>
#include <vector>

#include "record/poem_ref.h"

class ResourcesDbSqliteManager;
namespace stage {
class TextStore;
}

// What the content says of the record's poems: their titles and authors, and
// which poem of the record each game poem is. A quiz, trainer or timed-game
// poem is the anthology's or the ancient collection's poem of the same title
// and author where one exists (the anthology first); a game poem neither holds
// is an entry of its own, under the first game that holds it (quiz, trainer,
// timed), shared by the games holding the same title and author.
class PoemCatalogue {
  public:
    // As many levels as the timed game holds (the quiz and trainer count theirs: game_counts.h).
    static constexpr int kLevels = 105;

    struct Entry {
        PoemRef poem;
        std::string title, author;
        // The quiz and trainer poem of the same title and author; 0 for none.
        int quiz = 0, trainer = 0;
        // The first timed level from it; 0 for none.
        int level = 0;
    };

    // Reads the game poems from `texts` and looks them up in the two
    // collections through `db`. Both must outlive the catalogue.
    PoemCatalogue(ResourcesDbSqliteManager& db, const stage::TextStore& texts);

    // The record's poem of a game poem (quiz 1..40, trainer 1..45, level 1..105).
    PoemRef quizPoem(int n) const;
    PoemRef trainerPoem(int n) const;
    PoemRef levelPoem(int n) const;

    // The entries of `poems` the content still holds, in the order given.
    std::vector<Entry> describe(const std::vector<PoemRef>& poems);
    // Every poem of the content: both collections, then the games' own entries.
    std::vector<PoemRef> allPoems();

  private:
    struct GamePoem {
        std::string title, author;
    };
    void readGamePoems();
    void findInCollections();
    const Entry* gameEntry(const PoemRef& poem) const;

    ResourcesDbSqliteManager& db_;
    const stage::TextStore& texts_;
    std::vector<GamePoem> quiz_, trainer_, levels_;
    // The record's poem of each game poem, by (game, number).
    std::map<PoemRef, PoemRef> recordPoemOf_;
    // The entries that game poems make, by the record's poem.
    std::map<PoemRef, Entry> gameEntries_;
};
