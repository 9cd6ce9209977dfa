#pragma once

#include <optional>
#include <vector>

#include "record/learning_record.h"
#include "record/poem_catalogue.h"

// One row of the review screen: the poem as the content describes it, and
// where it was first learned (none for a poem not yet learned).
struct ReviewRow {
    PoemCatalogue::Entry entry;
    std::optional<Collection> learnedIn;
    // How likely the learner recalls it today (FSRS retrievability), for a learned poem.
    std::optional<double> recall;
};

// What the review screen lists on calendar day `today`. Poems the content no
// longer holds stay in the record and are left out here.
struct ReviewLists {
    // Today's poem: one a day, drawn from the poems not yet learned and kept
    // in the record, so it is the same all day. Empty once every poem is learned.
    std::vector<ReviewRow> today;
    // Due today or overdue, the longest waiting first.
    std::vector<ReviewRow> due;
    std::vector<ReviewRow> favourites;
    // Every learned poem, the next due first.
    std::vector<ReviewRow> learned;
};

ReviewLists readReviewLists(LearningRecord& record, PoemCatalogue& catalogue, int today);

// Today's due poems the content still holds, the longest waiting first: the day's round.
std::vector<PoemRef> duePoems(const ReviewLists& lists);

// The poem drawn for `day` among `candidates` (none when empty): the same
// inputs always give the same poem.
std::optional<PoemRef> drawDailyPoem(const std::vector<PoemRef>& candidates, int day);
