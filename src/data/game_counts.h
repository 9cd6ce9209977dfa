#pragma once

namespace stage {
class TextStore;
}

// How many poems the quiz and the recitation trainer hold: their own 40 and
// 45, then the textbook shelf's poems of their form after them, as
// "strings.plist" counts them ("game401_count", "game51_count"). A missing,
// damaged or smaller count is the games' own number.
constexpr int kQuizOwnPoems = 40;
constexpr int kTrainerOwnPoems = 45;

int quizPoemCount(const stage::TextStore& texts);
int trainerPoemCount(const stage::TextStore& texts);
