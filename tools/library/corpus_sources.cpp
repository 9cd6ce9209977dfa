/*
 * Reads the poem collections of a corpus directory into one common form. collections() describes
 * each source: its directory, file name prefix, dynasty, kind and fallback author. collectionFiles
 * lists a source's files in numeric order, and readCollectionFile turns one file into texts, with
 * the kind deciding how title, subtitle and form are taken from the JSON.
 */
#include "corpus_sources.h"

#include <rapidjson/document.h>

#include <algorithm>

#include "json_file.h"
#include "text_form.h"

namespace fs = std::filesystem;

const std::vector<Collection>& collections() {
    // The first three rows share a directory and are told apart by prefix alone. The last row's
    // empty prefix matches any name.
    static const std::vector<Collection> table = {
        {"唐诗三百首", "quantangshi", "唐诗三百首", 3, Kind::Shi, "", false},
        {"全唐诗", "quantangshi", "poet.tang.", 3, Kind::Shi, "", false},
        {"全宋诗", "quantangshi", "poet.song.", 5, Kind::Shi, "", false},
        {"宋词", "songci", "ci.song.", 5, Kind::Ci, "", true},
        {"花间集", "wudaishici/huajianji", "huajianji-", 4, Kind::Ci, "", true},
        {"南唐二主词", "wudaishici/nantang", "poetrys", 4, Kind::Ci, "", true},
        {"元曲", "yuanqu", "yuanqu", 6, Kind::Qu, "", true},
        {"诗经", "shijing", "shijing", 1, Kind::ShiJing, "佚名", true},
        {"楚辞", "chuci", "chuci", 1, Kind::ChuCi, "", true},
        {"曹操诗集", "caocaoshiji", "caocao", 2, Kind::Shi, "曹操", true},
        {"纳兰性德诗集", "nalanxingde", "", 7, Kind::Mixed, "纳兰性德", true},
    };
    return table;
}

namespace {

// The number in "poet.tang.12000.json", so files sort as the corpus counts.
long fileNumber(const std::string& name) {
    // Expects a name that contains ".json"; collectionFiles passes only such names.
    size_t end = name.rfind(".json");
    size_t start = end;
    while (start > 0 && std::isdigit(static_cast<unsigned char>(name[start - 1])))
        --start;
    // A name without digits before the extension gives -1 and so sorts ahead of the numbered
    // files.
    return start < end ? std::stol(name.substr(start, end - start)) : -1;
}

// A missing member and one that is not a string both read as empty, so callers need no separate
// check. `v` must be an object.
std::string member(const rapidjson::Value& v, const char* key) {
    auto it = v.FindMember(key);
    return it != v.MemberEnd() && it->value.IsString() ? it->value.GetString() : "";
}

std::vector<std::string> lines(const rapidjson::Value& v) {
    std::vector<std::string> out;
    // The first of these keys that holds an array is used and the others are ignored, even if that
    // array turns out empty.
    for (const char* key : {"paragraphs", "content", "para"}) {
        auto it = v.FindMember(key);
        if (it == v.MemberEnd() || !it->value.IsArray())
            continue;
        for (const auto& line : it->value.GetArray()) {
            if (line.IsString() && line.GetStringLength() > 0)
                out.emplace_back(line.GetString());
        }
        break;
    }
    return out;
}

std::string trim(std::string s) {
    const char* space = " \t\r\n";
    // For a blank string the search gives npos and this erases everything; the next line then
    // computes npos + 1 = 0 and erases nothing more.
    s.erase(0, s.find_first_not_of(space));
    s.erase(s.find_last_not_of(space) + 1);
    return s;
}

// "work・曲牌" or "词牌·subtitle": the two sides of the first separator.
bool splitAtDot(const std::string& title, std::string& before, std::string& after) {
    // The separators are tried in this order, so a title with two kinds is split at the kind
    // listed first, wherever it stands.
    for (const char* dot : {"・", "·", "•"}) {
        size_t at = title.find(dot);
        if (at != std::string::npos) {
            before = trim(title.substr(0, at));
            // The separators take several bytes in UTF-8, so the second half starts after the
            // separator's full length.
            after = trim(title.substr(at + std::string(dot).size()));
            return true;
        }
    }
    return false;
}

// Needs t.lines to be filled already, because shiForm works out the form from them.
void fillHeading(LibraryText& t, const rapidjson::Value& v, Kind kind) {
    const std::string title = trim(member(v, "title"));
    const std::string rhythmic = trim(member(v, "rhythmic"));
    std::string before, after;
    switch (kind) {
        case Kind::Ci:
            t.title = rhythmic.empty() ? title : rhythmic;
            if (!rhythmic.empty() && title != rhythmic) {
                // A title that begins with the tune name keeps only the rest as subtitle; a title
                // that differs altogether is used whole.
                t.subtitle =
                    title.rfind(rhythmic, 0) == 0 ? trim(title.substr(rhythmic.size())) : title;
            }
            t.form = kCi;
            break;
        case Kind::Qu:
            // Here the part after the dot is the title and the part before it the subtitle, the
            // reverse of the Mixed case.
            if (splitAtDot(title, before, after)) {
                t.title = after;
                t.subtitle = before;
            } else {
                t.title = title;
            }
            t.form = kQu;
            break;
        case Kind::Mixed:
            // In a mixed collection the dot decides the form: with one the text counts as ci,
            // without one its form comes from the lines.
            if (splitAtDot(title, before, after)) {
                t.title = before;
                t.subtitle = after;
                t.form = kCi;
            } else {
                t.title = title;
                t.form = shiForm(t.lines);
            }
            break;
        case Kind::ChuCi:
            t.title = title;
            t.form = kChuCi;
            break;
        case Kind::ShiJing: {
            t.title = title;
            const std::string chapter = member(v, "chapter"), section = member(v, "section");
            t.subtitle = chapter.empty() ? section : chapter + "·" + section;
            t.form = kGuTi;
            break;
        }
        case Kind::Shi:
            t.title = title;
            t.form = shiForm(t.lines);
            break;
    }
}

}  // namespace

std::vector<fs::path> collectionFiles(const fs::path& dist, const Collection& c) {
    std::vector<fs::path> files;
    std::error_code ec;
    // With the error code passed in, a directory that cannot be opened gives an empty list instead
    // of an exception.
    for (const auto& entry : fs::directory_iterator(dist / c.directory, ec)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && name.ends_with(".json") && name.rfind(c.prefix, 0) == 0 &&
            !name.ends_with("preface.json")) {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) {
        const long na = fileNumber(a.filename().string()), nb = fileNumber(b.filename().string());
        // Compared as numbers, 2000 comes before 10000, which plain string order would reverse.
        // Equal numbers fall back to the path, so the result does not depend on the order the
        // directory is read in.
        return na != nb ? na < nb : a < b;
    });
    return files;
}

FileTexts readCollectionFile(const fs::path& file, const Collection& c, int collectionIndex) {
    FileTexts out;
    rapidjson::Document doc;
    if (!readJsonFile(file, doc) || !doc.IsArray()) {
        out.error = file.string() + ": not a JSON list of texts";
        return out;
    }
    for (const auto& v : doc.GetArray()) {
        if (!v.IsObject())
            continue;
        LibraryText t;
        t.lines = lines(v);
        // An entry without usable lines is dropped without an error; only a file that is not a
        // JSON list sets one.
        if (t.lines.empty())
            continue;
        t.author = trim(member(v, "author"));
        // The text's own author comes first, then the collection's, then "佚名".
        if (t.author.empty())
            t.author = *c.author ? c.author : "佚名";
        t.dynasty = c.dynasty;
        fillHeading(t, v, c.kind);
        t.collections = {collectionIndex};
        out.texts.push_back(std::move(t));
    }
    return out;
}
