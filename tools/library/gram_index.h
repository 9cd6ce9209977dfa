#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <vector>

// Writes the character index the app's search reads (table "t_search_gram":
// per field and gram the ascending row ids, as LEB128 gaps) for rows whose
// ids run 1 … n in the order they are added.
class GramIndex {
  public:
    // One text field of every row, row i + 1 at index i.
    void addTextField(const std::string& field, const std::vector<std::string>& texts);
    // One number field of every row (0 = none).
    void addNumberField(const std::string& field, const std::vector<int>& numbers);
    // Creates the table and writes every posting, with field "all" and the
    // marker that the grams across a character are held. False on an SQL error.
    bool write(sqlite3* db, size_t rows, std::string& error);

    static constexpr uint64_t kMaxRows = (uint64_t(1) << 20) - 1;

  private:
    struct Posting {
        std::string field;
        int64_t gram;
        std::string ids;
    };
    std::vector<Posting> postings_;
};
