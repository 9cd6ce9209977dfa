// A record that cannot be written now is kept, shown and retried; only one
// read and found damaged is set aside.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "record/learning_record.h"
#include "support/faulty_vfs.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// This poem is outside the eight Ancient favourites that fillRecord stores. A favourite wrongly
// kept for it would raise the count from 8 to 9, which is how the checks after refused writes can
// notice it.
const PoemRef kQuiet{Collection::Anthology, 1};

// Counts line ends, not pieces of text, so a message is counted once its newline is written. Two
// messages give 2, and a last line without a newline is not counted.
int lines(const std::string& text) {
    return int(std::count(text.begin(), text.end(), '\n'));
}

bool says(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// A record of 5 events and 8 favourites, closed.
void fillRecord(const std::string& path) {
    // The record is a local, so it is closed when the function returns and before a caller spoils
    // the file. An ASSERT failing in here leaves this helper alone; the calling test still runs
    // on.
    LearningRecord record(path);
    for (int n = 1; n <= 8; ++n) {
        ASSERT_TRUE(record.setFavourite(PoemRef{Collection::Ancient, n}, true));
    }
    // Five different days give five events. All belong to one poem, so the event count of 5 and
    // the favourite count of 8 can be checked apart from each other.
    for (int day = 1; day <= 5; ++day) {
        ASSERT_TRUE(record.record(kQuiet, Collection::Anthology, EventKind::Heard, 0, day));
    }
}

// Goes through the stored progress of all poems and counts the favourites. A poem that has events
// but no favourite mark adds nothing.
int favourites(LearningRecord& record) {
    const auto all = record.allProgress();
    return int(std::count_if(all.begin(), all.end(), [](const auto& p) { return p.favourite; }));
}

// Another program's connection holding a lock on the record.
class Locker {
  public:
    Locker(const std::string& path, bool exclusive) {
        sqlite3_open(path.c_str(), &db_);
        if (exclusive) {
            // Not even a reader gets in (the file itself is locked).
            sqlite3_exec(db_, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr);
        }
        // BEGIN IMMEDIATE takes the write lock at once instead of at the first write. The
        // transaction is left open on purpose, so the lock lasts as long as the object.
        // sqlite3_exec stops at the first error, so ok_ is true when both the lock and the insert
        // succeeded.
        ok_ = sqlite3_exec(db_, "BEGIN IMMEDIATE; INSERT INTO daily VALUES(999, 'x')", nullptr,
                           nullptr, nullptr) == SQLITE_OK;
    }
    ~Locker() {
        // The inserted row was never committed, so rolling back leaves the record exactly as it
        // was before the lock. Closing the connection then gives up its locks, including those
        // kept by the exclusive mode.
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
    }
    bool holds() const { return ok_; }

  private:
    sqlite3* db_ = nullptr;
    bool ok_ = false;
};

// One way to block writing, with its own undo. Calling spoil applies the fault and hands back the
// function that lifts it, so the test body can treat flags and locks alike.
struct Unwritable {
    const char* name;
    const char* why;  // in the line on stderr
    // Makes the record unwritable until the returned function mends it.
    std::function<std::function<void()>(const std::string& path)> spoil;
};

// Full disk, read-only file, locks: the record stays, is shown read-only, the
// failure is told once, and the first change that can be written again is stored.
TEST(RecordFaultsTest, ARecordThatCannotBeWrittenIsKeptShownAndRetried) {
    const Unwritable cases[] = {
        {"a full disk", "the disk is full",
         [](const std::string&) -> std::function<void()> {
             // The fault is a shared flag, not something done to the file, so the path is not
             // needed. The record under test meets it because its options name the faulty file
             // layer.
             faulty_vfs::faults().diskFull = true;
             return [] { faulty_vfs::faults().diskFull = false; };
         }},
        {"a read-only file", "read-only",
         [](const std::string&) -> std::function<void()> {
             faulty_vfs::faults().readOnlyFiles = true;
             return [] { faulty_vfs::faults().readOnlyFiles = false; };
         }},
        {"a write lock held elsewhere", "locked",
         [](const std::string& path) -> std::function<void()> {
             // The locker must outlive this lambda, so it is made on the heap and the returned
             // function owns it. That function has to be called once: deleting the locker is what
             // releases the lock.
             auto* locker = new Locker(path, false);
             EXPECT_TRUE(locker->holds());
             return [locker] { delete locker; };
         }},
        {"the whole file locked elsewhere", "locked",
         [](const std::string& path) -> std::function<void()> {
             auto* locker = new Locker(path, true);
             EXPECT_TRUE(locker->holds());
             return [locker] { delete locker; };
         }},
    };
    for (const Unwritable& c : cases) {
        SCOPED_TRACE(c.name);
        faulty_vfs::Scope clean;
        TempDir dir;
        const std::string path = dir.file(LearningRecord::kFileName);
        // Filling comes before spoiling, since these thirteen writes must succeed. Each case has
        // its own folder and starts from the same 8 favourites and 5 events.
        fillRecord(path);
        const std::function<void()> mend = c.spoil(path);

        LearningRecord::Options options;
        options.vfs = faulty_vfs::name();
        // Both waits are cut to 20 so that the two lock cases give up quickly, at opening and at
        // each later change.
        options.lockWaitMs = options.retryLockWaitMs = 20;
        ::testing::internal::CaptureStderr();
        // Opening alone must find the fault and report it, so the capture covers just the
        // constructor. The reason in the line has to match the case.
        LearningRecord record(path, options);
        std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(lines(err), 1) << err;
        EXPECT_TRUE(says(err, "progress is not being kept")) << err;
        EXPECT_TRUE(says(err, c.why)) << err;
        EXPECT_FALSE(says(err, "set aside")) << err;
        // A damaged record would be moved to this name. Here the contents are sound and merely
        // cannot be written, so the file must stay where it is.
        EXPECT_FALSE(fs::exists(path + ".corrupt"));
        ASSERT_TRUE(record.isOpen()) << "shown read-only";
        EXPECT_FALSE(record.isWritable());
        EXPECT_EQ(favourites(record), 8);
        EXPECT_EQ(record.eventCount(), 5);

        ::testing::internal::CaptureStderr();
        // Both kinds of change are refused with false and counted, giving 2 failures. The fault
        // was already told at opening, so stderr stays empty; the failed opening itself is not
        // part of the count.
        EXPECT_FALSE(record.record(kQuiet, Collection::Anthology, EventKind::Heard, 0, 9));
        EXPECT_FALSE(record.setFavourite(kQuiet, true));
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "told once";
        EXPECT_EQ(record.writeFailures(), 2);
        EXPECT_EQ(favourites(record), 8) << "still shown after failed writes";

        mend();
        ::testing::internal::CaptureStderr();
        // The same object recovers without being reopened, because the change itself tries the
        // record again. The refused event of day 9 is not replayed: 5 stored events plus this one
        // make 6, not 7. The line on stderr owns up to the 2 changes lost.
        EXPECT_TRUE(record.record(kQuiet, Collection::Anthology, EventKind::Heard, 0, 10));
        err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(lines(err), 1) << err;
        EXPECT_TRUE(says(err, "progress is kept again")) << err;
        EXPECT_TRUE(says(err, "2 changes")) << err;
        EXPECT_TRUE(record.isWritable());
        EXPECT_EQ(record.eventCount(), 6);
    }
}

// The disk fills up while the app runs: the failure is one line, the record
// as it was stays whole, and writing resumes once there is room.
TEST(RecordFaultsTest, ADiskFillingUpMidRunLosesOnlyTheChangesMadeMeanwhile) {
    faulty_vfs::Scope clean;
    TempDir dir;
    const std::string path = dir.file(LearningRecord::kFileName);
    LearningRecord::Options options;
    options.vfs = faulty_vfs::name();
    LearningRecord record(path, options);
    // This write has to succeed before the disk fills, so the failure below strikes a record that
    // is already open and in use.
    ASSERT_TRUE(record.record(kQuiet, Collection::Anthology, EventKind::Heard, 0, 1));

    faulty_vfs::faults().diskFull = true;
    ::testing::internal::CaptureStderr();
    // Days 2, 3 and 4 are refused, which makes 3 failures. One capture spans all three calls, so a
    // single line proves that the second and third stay silent.
    for (int day = 2; day < 5; ++day) {
        EXPECT_FALSE(record.record(kQuiet, Collection::Anthology, EventKind::Heard, 0, day));
    }
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(lines(err), 1) << err;
    EXPECT_TRUE(says(err, "the disk is full")) << err;
    EXPECT_EQ(record.writeFailures(), 3);
    EXPECT_EQ(record.eventCount(), 1);

    faulty_vfs::faults().diskFull = false;
    ::testing::internal::CaptureStderr();
    // A favourite, not an event, is the change that resumes writing, so either kind can do it. The
    // event count therefore stays at 1, and the three refused events do not come back.
    EXPECT_TRUE(record.setFavourite(kQuiet, true));
    err = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(says(err, "kept again") && says(err, "3 changes")) << err;
    EXPECT_TRUE(record.isFavourite(kQuiet));
    EXPECT_EQ(record.eventCount(), 1);
}

// Permission bits hold only for a user other than root.
TEST(RecordFaultsTest, AReadOnlyFolderOrFileIsToldAsSuchAndNothingIsSetAside) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "root writes read-only files; the faulty file layer covers this as root";
    }
    struct Case {
        const char* name;
        bool folder;
        const char* why;
    };
    for (const Case c : {Case{"read-only folder", true, "its folder cannot be written"},
                         Case{"read-only file", false, "the file is read-only"}}) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir.file(LearningRecord::kFileName);
        fillRecord(path);
        // Taking write permission from the folder leaves the file itself writable, but SQLite can
        // no longer create its side files there. The two cases must therefore be told apart in the
        // reason given.
        fs::permissions(c.folder ? fs::path(dir.path()) : fs::path(path),
                        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
        ::testing::internal::CaptureStderr();
        {
            // The inner block closes this record before stderr is read, so anything said while
            // closing would count towards the one line allowed. It also ends the connection before
            // the permissions are restored.
            LearningRecord record(path);
            EXPECT_TRUE(record.isOpen());
            EXPECT_EQ(favourites(record), 8);
            EXPECT_FALSE(record.setFavourite(kQuiet, true));
        }
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(lines(err), 1) << err;
        EXPECT_TRUE(says(err, "progress is not being kept")) << err;
        EXPECT_TRUE(says(err, c.why)) << err;
        EXPECT_FALSE(says(err, "set aside")) << err;
        // SQLite gives its log and shared memory the record's permissions: mend all.
        fs::permissions(dir.path(), fs::perms::owner_all, fs::perm_options::add);
        for (const auto& file : fs::directory_iterator(dir.path())) {
            fs::permissions(file.path(), fs::perms::owner_write, fs::perm_options::add);
        }
        EXPECT_FALSE(fs::exists(path + ".corrupt"));
        ::testing::internal::CaptureStderr();
        // With permissions restored, a new opening says nothing and finds the 5 events intact, so
        // the refused change did no harm to what was stored.
        LearningRecord mended(path);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
        EXPECT_TRUE(mended.isWritable());
        EXPECT_EQ(mended.eventCount(), 5);
    }
}

// Nothing yet stored: a 0-byte file is simply a new record. Once progress was
// kept, the same file is a loss and says so.
TEST(RecordFaultsTest, AnEmptyFileIsANewRecordUnlessProgressWasKeptBefore) {
    for (const bool storedBefore : {false, true}) {
        SCOPED_TRACE(storedBefore ? "progress kept before" : "nothing stored yet");
        TempDir dir;
        const std::string path = dir.file(LearningRecord::kFileName);
        // The unnamed stream creates the file and closes it within this statement, leaving 0 bytes
        // on disk before the record opens it.
        std::ofstream{path};
        int told = 0;
        LearningRecord::Options options;
        options.storedBefore = storedBefore;
        // The callback writes to told through a reference, so told is declared before the record
        // and outlives it.
        options.holdsProgress = [&told] { ++told; };
        ::testing::internal::CaptureStderr();
        LearningRecord record(path, options);
        const std::string err = ::testing::internal::GetCapturedStderr();
        if (storedBefore) {
            EXPECT_EQ(lines(err), 1) << err;
            EXPECT_TRUE(says(err, "was empty (0 bytes) though progress had been kept")) << err;
        } else {
            EXPECT_EQ(err, "");
        }
        ASSERT_TRUE(record.isWritable());
        EXPECT_EQ(told, 0) << "an empty record holds no progress";
        EXPECT_TRUE(record.record(kQuiet, Collection::Anthology, EventKind::Heard, 0, 1));
        EXPECT_TRUE(record.setFavourite(kQuiet, true));
        // With storedBefore false, the first stored change raises told to 1 and the second leaves
        // it there. With storedBefore true, the caller already knows of progress, so it stays 0.
        EXPECT_EQ(told, storedBefore ? 0 : 1) << "told once, when first stored";
    }
}

TEST(RecordFaultsTest, ARecordHoldingProgressSaysSoWhenOpened) {
    TempDir dir;
    const std::string path = dir.file(LearningRecord::kFileName);
    fillRecord(path);
    int told = 0;
    LearningRecord::Options options;
    options.holdsProgress = [&told] { ++told; };
    LearningRecord record(path, options);
    // The callback has run by the time the constructor returns, with no change made. It runs once
    // for the whole record, not once for each of the 13 stored items.
    EXPECT_EQ(told, 1);
}

// With no file and no way to make one, nothing is shown and the next change
// tries again.
TEST(RecordFaultsTest, ARecordThatCannotBeMadeIsRetriedAtTheNextChange) {
    faulty_vfs::Scope clean;
    TempDir dir;
    const std::string path = dir.file(LearningRecord::kFileName);
    // The disk is full before the first opening, so there is no earlier record to fall back on and
    // show.
    faulty_vfs::faults().diskFull = true;
    LearningRecord::Options options;
    options.vfs = faulty_vfs::name();
    ::testing::internal::CaptureStderr();
    LearningRecord record(path, options);
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(lines(err), 1) << err;
    EXPECT_TRUE(says(err, "progress is not being kept") && says(err, "the disk is full")) << err;
    EXPECT_FALSE(fs::exists(path)) << "no empty file left behind";
    // Reading must still work when no record could be made: it gives an empty result.
    EXPECT_TRUE(record.allProgress().empty());

    faulty_vfs::faults().diskFull = false;
    ::testing::internal::CaptureStderr();
    // This change has to create the record as well as store the event. The count of 1 shows that
    // both happened in the one call.
    EXPECT_TRUE(record.record(kQuiet, Collection::Anthology, EventKind::Heard, 0, 1));
    err = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(says(err, "kept again")) << err;
    EXPECT_EQ(record.eventCount(), 1);
}

}  // namespace
