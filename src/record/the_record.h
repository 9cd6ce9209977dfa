#pragma once

#include <set>

#include "record/learning_record.h"

// The learning record of the running app, in its data folder, opened on first
// use and kept open for the run (a new data folder opens its own). Main thread only.
LearningRecord& theRecord();

// Records an event of the running app on today's calendar day.
void recordEvent(const PoemRef& poem, Collection place, EventKind kind, int detail = 0);

// The record's poem of a game poem (quiz, trainer or timed level `n`) in the
// running app's content; see PoemCatalogue.
PoemRef recordPoemOfGame(Collection game, int n);

// The game poems 1..`count` whose record poem has `done` set (solved, recited ...).
std::set<int> gamePoemsDone(Collection game, int count, bool PoemProgress::*done);
