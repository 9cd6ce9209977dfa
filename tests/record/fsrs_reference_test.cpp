/*
 * Replays review histories from a text table through the scheduler and compares memory state and
 * due day after each review. readTable() turns the file into sequences, and the first test feeds
 * one card through each of them. The second test checks the shape of the forgetting curve without
 * the table.
 */
#include "record/fsrs.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The table tests/record/fsrs_reference/generate.mjs made with ts-fsrs.
struct Review {
    // One row: the review's day and rating, then the values expected after it.
    int day, rating;
    double stability, difficulty;
    int due;
};
struct Sequence {
    std::string name;
    double retention = 0;
    std::vector<Review> reviews;
};

std::vector<Sequence> readTable() {
    std::ifstream in(VELMORA_SOURCE_DIR "/tests/record/fsrs_reference/fsrs_reference.txt");
    std::vector<Sequence> table;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        if (line.rfind("seq ", 0) == 0) {
            std::string word;
            // A "seq" line opens a new sequence; the rows that follow belong to it until the next
            // such line. Rows before the first one are skipped.
            table.emplace_back();
            fields >> word >> table.back().name >> table.back().retention;
        } else if (!line.empty() && !table.empty()) {
            Review r{};
            fields >> r.day >> r.rating >> r.stability >> r.difficulty >> r.due;
            EXPECT_FALSE(fields.fail()) << line;
            table.back().reviews.push_back(r);
        }
    }
    return table;
}

TEST(FsrsReferenceTest, EverySequenceGivesTheReferencesStabilityDifficultyAndDueDay) {
    const std::vector<Sequence> table = readTable();
    // A file that cannot be opened reads as an empty table, so this is where it is noticed.
    ASSERT_GE(table.size(), 40u);
    size_t reviews = 0;
    for (const Sequence& seq : table) {
        SCOPED_TRACE(seq.name);
        ASSERT_FALSE(seq.reviews.empty());
        EXPECT_LE(seq.reviews.size(), 30u);
        EXPECT_LE(seq.reviews.back().day - seq.reviews.front().day, 5 * 365 + 1);
        const fsrs::Scheduler scheduler(seq.retention);
        // Starts unreviewed and carries its state from row to row, so a deviation would carry into
        // later reviews.
        fsrs::Card card;
        for (const Review& r : seq.reviews) {
            SCOPED_TRACE("day " + std::to_string(r.day));
            card = scheduler.review(card, fsrs::Rating(r.rating), r.day);
            EXPECT_NEAR(card.stability, r.stability, 1e-6);
            EXPECT_NEAR(card.difficulty, r.difficulty, 1e-6);
            EXPECT_EQ(card.dueDay, r.due);
            ++reviews;
        }
    }
    EXPECT_GT(reviews, 300u);
}

TEST(FsrsReferenceTest, RetrievabilityFallsFromOneToNinetyPercentOverTheStability) {
    const fsrs::Scheduler scheduler;
    const fsrs::Card card = scheduler.review({}, fsrs::Rating::Good, 100);
    EXPECT_DOUBLE_EQ(scheduler.retrievability(card, 100), 1.0);
    // S = 2.3065 days: 90 % a little after two days, less every day after.
    EXPECT_GT(scheduler.retrievability(card, 102), 0.9);
    EXPECT_LT(scheduler.retrievability(card, 103), 0.9);
    EXPECT_LT(scheduler.retrievability(card, 200), scheduler.retrievability(card, 103));
    // An unreviewed card has no memory to fade and gives 0, not 1.
    EXPECT_EQ(scheduler.retrievability(fsrs::Card{}, 100), 0.0) << "never reviewed";
}

}  // namespace
