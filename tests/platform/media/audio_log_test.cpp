/*
 * Overfills the audio log and the three journal lists, then checks that each has kept just its
 * newest entries. Every entry carries its running number, so the first and last survivors show
 * where a log was cut.
 */
#include <string>

#include <gtest/gtest.h>

#include "platform/media/audio_log.h"
#include "platform/system/journal.h"

// A run of days adds entries for ever: the logs keep the most recent ones.
TEST(BoundedLogTest, TheAudioLogAndTheJournalKeepTheirMostRecentEntries) {
    // Far more than the largest bound, 4096, so every log has to drop entries.
    constexpr int kAdded = 50000;
    stage::AudioLog audio;
    stage::Journal journal;
    for (int i = 0; i < kAdded; ++i) {
        audio.add({double(i), "music", "play", "m" + std::to_string(i) + ".mp3", false, 0});
        journal.urls.push_back("u" + std::to_string(i));
        journal.bridge.push_back({"C", "m" + std::to_string(i), "()V", {}});
        journal.http.push_back({"POST", "h" + std::to_string(i), ""});
    }
    struct Case {
        const char* what;
        size_t size, bound;
        std::string first, last;
    };
    const Case cases[] = {
        {"audio", audio.entries().size(), 4096, audio.entries().front().file,
         audio.entries().back().file},
        {"urls", journal.urls.size(), 1024, journal.urls.front(), journal.urls.back()},
        {"bridge", journal.bridge.size(), 1024, journal.bridge.front().method,
         journal.bridge.back().method},
        {"http", journal.http.size(), 1024, journal.http.front().url, journal.http.back().url},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.size, c.bound);
        // With 50000 added, the audio log must start at entry 45904 and the journal lists at
        // 48976.
        const std::string oldest = std::to_string(kAdded - int(c.bound));
        // Searched for and not compared, because each log wraps the number in other text, such as
        // "m45904.mp3".
        EXPECT_NE(c.first.find(oldest), std::string::npos) << c.first;
        EXPECT_NE(c.last.find(std::to_string(kAdded - 1)), std::string::npos) << c.last;
    }
    // In order, oldest first, without gaps.
    for (size_t i = 1; i < audio.entries().size(); ++i) {
        // Times were added as 0, 1, 2 and so on, which doubles hold exactly, so a gap or a swapped
        // pair would show.
        ASSERT_EQ(audio.entries()[i].t, audio.entries()[i - 1].t + 1);
    }
}
