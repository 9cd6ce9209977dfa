/*
 * Builds the review screen's lists from one reading of the record. readReviewLists() sorts the
 * poems into groups, settles today's poem, has the catalogue describe all of them in one call, and
 * joins both sides by PoemRef; a poem without a catalogue entry gets no row. Today's poem is
 * written to the record when first drawn, so this reading can also write.
 */
#include "review/review_lists.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>

#include "record/schedule.h"

namespace {

// The learned poems' rows in the order of `chosen`.
std::vector<ReviewRow> rowsOf(const std::vector<const PoemProgress*>& chosen,
                              const std::map<PoemRef, PoemCatalogue::Entry>& entries, int today) {
    const fsrs::Scheduler scheduler;
    std::vector<ReviewRow> rows;
    for (const PoemProgress* p : chosen) {
        auto it = entries.find(p->poem);
        if (it == entries.end()) {
            continue;
        }
        ReviewRow row{it->second, std::nullopt, std::nullopt};
        // A favourite not yet learned keeps both fields empty.
        if (p->schedule.learned) {
            row.learnedIn = p->learnedIn;
            row.recall = scheduler.retrievability(p->schedule.card, today);
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

std::optional<PoemRef> todaysPoem(LearningRecord& record, PoemCatalogue& catalogue, int today,
                                  const std::set<PoemRef>& learned) {
    // The stored poem wins even if it has been learned since. A new draw could differ, because
    // learning a poem shortens the candidate list.
    if (auto stored = record.storedDailyPoem(today)) {
        return stored;
    }
    std::vector<PoemRef> candidates;
    for (const PoemRef& p : catalogue.allPoems()) {
        if (!learned.count(p)) {
            candidates.push_back(p);
        }
    }
    auto drawn = drawDailyPoem(candidates, today);
    if (drawn) {
        record.dailyPoem(today, *drawn);
    }
    return drawn;
}

}  // namespace

std::optional<PoemRef> drawDailyPoem(const std::vector<PoemRef>& candidates, int day) {
    if (candidates.empty()) {
        return std::nullopt;
    }
    // Knuth's multiplicative hash spreads neighbouring days over the list.
    const uint64_t h = uint64_t(uint32_t(day)) * 2654435761u;
    return candidates[size_t(h % candidates.size())];
}

ReviewLists readReviewLists(LearningRecord& record, PoemCatalogue& catalogue, int today) {
    const std::vector<PoemProgress> all = record.allProgress();
    std::vector<PoemRef> poems;
    std::set<PoemRef> learnedSet;
    // These point into `all`, which has to stay unchanged until the rows are built.
    std::vector<const PoemProgress*> due, favourites, learned;
    for (const PoemProgress& p : all) {
        poems.push_back(p.poem);
        if (p.schedule.learned) {
            learnedSet.insert(p.poem);
            learned.push_back(&p);
        }
        if (schedule::isDue(p.schedule, today)) {
            due.push_back(&p);
        }
        if (p.favourite) {
            favourites.push_back(&p);
        }
    }
    // Poems due on the same day fall back to the order of PoemRef, so the lists do not depend on
    // the order the record returns.
    auto byDue = [](const PoemProgress* a, const PoemProgress* b) {
        return a->schedule.dueDay() != b->schedule.dueDay()
                   ? a->schedule.dueDay() < b->schedule.dueDay()
                   : a->poem < b->poem;
    };
    std::stable_sort(due.begin(), due.end(), byDue);
    std::stable_sort(learned.begin(), learned.end(), byDue);

    const std::optional<PoemRef> daily = todaysPoem(record, catalogue, today, learnedSet);
    // A poem drawn today may have no progress yet and would then go undescribed; one already in
    // the list is not added twice.
    if (daily && !std::count(poems.begin(), poems.end(), *daily)) {
        poems.push_back(*daily);
    }
    std::map<PoemRef, PoemCatalogue::Entry> entries;
    for (auto& e : catalogue.describe(poems)) {
        entries.emplace(e.poem, std::move(e));
    }

    ReviewLists lists;
    if (daily) {
        auto it = entries.find(*daily);
        auto progress = std::find_if(all.begin(), all.end(),
                                     [&](const PoemProgress& p) { return p.poem == *daily; });
        if (it != entries.end()) {
            std::optional<Collection> place;
            // Today's poem may have been learned after it was drawn; its row then stays and names
            // the place.
            if (progress != all.end() && progress->schedule.learned) {
                place = progress->learnedIn;
            }
            lists.today.push_back({it->second, place, std::nullopt});
        }
    }
    lists.due = rowsOf(due, entries, today);
    lists.favourites = rowsOf(favourites, entries, today);
    lists.learned = rowsOf(learned, entries, today);
    return lists;
}

// The order of the due list is kept and becomes the order of the round's steps.
std::vector<PoemRef> duePoems(const ReviewLists& lists) {
    std::vector<PoemRef> poems;
    for (const ReviewRow& row : lists.due) {
        poems.push_back(row.entry.poem);
    }
    return poems;
}
