// The anthology search as the search screen and the reader run it: open the
// database, one statement, close. On the real collection and on a large one,
// three ways: "ids" (what the search screen runs: the matching poems' ids,
// through the search index), "rows" (the reader's rows, read among the poems
// the index names) and "plain" (the LIKE query over every poem), so the
// figures of one run compare.
//
// usage: search_bench [benchmark flags] [REAL_DB] [STRESS_DB]
//   or VELMORA_REAL_DB / VELMORA_STRESS_DB; a file not named velmora_v3.db is
//   linked under that name in a temporary folder. The real one defaults to the
//   built resource folder; the stress one is made by tools/bench/make_stress_db.py.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "anthology/anthology_queries.h"
#include "search_databases.h"

namespace fs = std::filesystem;

namespace {

constexpr int kSamples = 200;

struct Criteria {
    const char* name;
    int kind;
    std::string author, title, verse;
};

double percentile99(const std::vector<double>& v) {
    if (v.empty()) {
        return 0;
    }
    std::vector<double> sorted(v);
    std::sort(sorted.begin(), sorted.end());
    size_t rank = (sorted.size() * 99 + 99) / 100;  // nearest rank
    return sorted[std::min(rank, sorted.size()) - 1];
}

// The folder the accessor opens velmora_v3.db in.
std::string folderFor(const std::string& file) {
    fs::path path = fs::absolute(file);
    if (path.filename() == anthology::kDatabase) {
        return path.parent_path().string() + "/";
    }
    std::string dir = search_databases::scratchFolder("velmora-search");
    if (dir.empty()) {
        return {};
    }
    fs::create_symlink(path, fs::path(dir) / anthology::kDatabase);
    return dir;
}

void registerFor(const std::string& label, const std::string& file) {
    if (file.empty() || !fs::exists(file)) {
        std::cerr << label << ": no database (" << (file.empty() ? "not given" : file)
                  << "), skipped\n";
        return;
    }
    std::string dir = folderFor(file);
    ResourcesDbSqliteManager probe(dir);
    size_t poems = anthology::searchPoems(probe, 0, "", "", "").size();
    // A kind that 李白 wrote in, so author and kind together still find poems.
    QueryResult libai = anthology::searchPoems(probe, 0, "李白", "", "");
    int kind = 1;
    if (!libai.empty()) {
        ResourcesDbSqliteManager one(dir);
        QueryResult row = anthology::searchPoem(one, std::stoi(libai.front()["D_ID"]));
        kind = row.empty() ? 1 : std::stoi(row.front()["D_KIND_ID"]);
    }
    const std::vector<Criteria> searches = {
        {"empty", 0, "", "", ""},
        {"kind", kind, "", "", ""},
        {"verse_one_char", 0, "", "", "月"},
        {"verse_two_chars", 0, "", "", "明月"},
        {"verse_five_chars", 0, "", "", "春風不度玉"},
        {"verse_wildcard", 0, "", "", "明_光"},
        {"verse_none", 0, "", "", "雪月花鸟"},
        {"title_one_char", 0, "", "秋", ""},
        {"author_and_kind", kind, "李白", "", ""},
        {"all_four", kind, "李", "月", "明"},
    };
    using Search = size_t (*)(ResourcesDbSqliteManager&, const Criteria&);
    const std::pair<const char*, Search> ways[] = {
        {"ids",
         [](ResourcesDbSqliteManager& db, const Criteria& c) {
             auto ids = anthology::searchPoemIds(db, c.kind, c.author, c.title, c.verse);
             benchmark::DoNotOptimize(ids.data());
             return ids.size();
         }},
        {"rows",
         [](ResourcesDbSqliteManager& db, const Criteria& c) {
             auto rows = anthology::searchPoems(db, c.kind, c.author, c.title, c.verse);
             benchmark::DoNotOptimize(rows.data());
             return rows.size();
         }},
        {"plain",
         [](ResourcesDbSqliteManager& db, const Criteria& c) {
             auto rows = anthology::searchPoemsPlain(db, c.kind, c.author, c.title, c.verse);
             benchmark::DoNotOptimize(rows.data());
             return rows.size();
         }},
    };
    for (const Criteria& c : searches) {
        for (const auto& [way, search] : ways) {
            std::string name = label + "_" + std::to_string(poems) + "/" + c.name + "/" + way;
            benchmark::RegisterBenchmark(name.c_str(),
                                         [dir, c, search = search](benchmark::State& state) {
                                             ResourcesDbSqliteManager db(dir);
                                             size_t rows = 0;
                                             for (auto _ : state) {
                                                 rows = search(db, c);
                                             }
                                             state.counters["rows"] = double(rows);
                                         })
                ->Unit(benchmark::kMillisecond)
                ->Iterations(1)
                ->Repetitions(kSamples)
                ->ReportAggregatesOnly(true)
                ->ComputeStatistics("p99", percentile99);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    for (const auto& [label, file] : search_databases::fromCommandLine(argc, argv)) {
        registerFor(label, file);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
