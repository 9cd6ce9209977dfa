/*
 * Loads popularity figures from the JSON files of two folders into one map and answers lookups by
 * author and title. The two folders name the title under different keys, so read passes the right
 * key along with each file, and a pair met more than once keeps its largest figure.
 */
#include "fame_table.h"

#include "json_file.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <array>

namespace fs = std::filesystem;

void FameTable::read(const fs::path& rankDir) {
    const std::pair<const char*, const char*> parts[] = {{"poet", "title"}, {"ci", "rhythmic"}};
    for (const auto& [folder, titleKey] : parts) {
        // With an error code, a folder that cannot be opened gives an empty range instead of an
        // exception.
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(rankDir / folder, ec)) {
            if (entry.path().extension() == ".json")
                readFile(entry.path(), titleKey);
        }
    }
}

void FameTable::readFile(const fs::path& file, const char* titleKey) {
    rapidjson::Document doc;
    if (!readJsonFile(file, doc) || !doc.IsArray()) {
        ++errors;
        return;
    }
    for (const auto& v : doc.GetArray()) {
        if (!v.IsObject())
            continue;
        auto author = v.FindMember("author"), title = v.FindMember(titleKey);
        if (author == v.MemberEnd() || title == v.MemberEnd() || !author->value.IsString() ||
            !title->value.IsString()) {
            continue;
        }
        std::array<int64_t, 5> counts{};
        size_t i = 0;
        for (const char* engine : {"baidu", "so360", "bing", "bing_en", "google"}) {
            auto c = v.FindMember(engine);
            // A missing engine counts as 0 and so pulls the minimum to 0; counts of 120, 80, 3000,
            // 95 and 60 give 60.
            counts[i++] = c != v.MemberEnd() && c->value.IsNumber() ? c->value.GetInt64() : 0;
        }
        int64_t& kept = figures_[key(author->value.GetString(), title->value.GetString())];
        kept = std::max(kept, *std::min_element(counts.begin(), counts.end()));
    }
}

int64_t FameTable::figure(const std::string& author, const std::string& title) const {
    auto it = figures_.find(key(author, title));
    return it == figures_.end() ? 0 : it->second;
}
