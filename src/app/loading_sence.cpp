/*
 * Requests the shared pictures asynchronously, counts their completions and shows the share as a
 * percentage. The completion that brings the count to the total replaces the scene with the menu,
 * then stores the two root paths and starts the database copy. That copy checks each stored
 * database and replaces it from the resources only when it is missing or unreadable. It works
 * through static members alone, so it does not depend on the screen staying alive.
 */
#include "app/loading_sence.h"

#include <filesystem>
#include <string>
#include <vector>

#include "app/database_check.h"
#include "app/navigator.h"
#include "data/database_copy.h"
#include "data/text_helpers.h"
#include "platform/base/log.h"
#include "platform/media/sound_player.h"
#include "platform/media/texture_cache.h"
#include "platform/platform.h"
#include "platform/system/file_utils.h"

using namespace stage;

int LoadingSence::objNum = 5;

namespace {

const char* const kSinglePictures[] = {
    "btn_exit.png",
    "btn_fallback.png",
    "btn_main.png",
    "btn_next.png",
    "btn_prev.png",
    "btn_retry.png",
    "btn_sound_close.png",
    "btn_sound_open.png",
    "btn_start.png",
    "btn_start1.png",
    "ball.png",
    "ball_selected.png",
    "game_bushu.png",
    "game_gate.png",
    "game_jilu.png",
    "game_time.png",
    "game_star.png",
    "game_top.png",
    "game_top_small.png",
    "gatebg.png",
    "menubg.png",
    "progess.png",
    "progessbg.png",
    "resultbg.png",
    "resultbg_fail.png",
    "resultbg_finish.png",
    "resultbg_success.png",
    "sunshine.png",
    "yszc_bg.png",
    "yszc_btn_cancel.png",
    "yszc_btn_ok.png",
    "yszc_showbtn1.png",
    "yszc_showbtn2.png",
    "yszc_blackbg.png",
    "yszc_btn_back.png",
    "yszc_btn_second_exit.png",
    "yszc_btn_second_ok.png",
};

struct FrameSequence {
    const char* prefix;
    int count;
};

struct ContentDatabase {
    const char* name;
    std::vector<std::string> tables;  // the ones the screens query
};

const ContentDatabase kDatabases[] = {
    // The pinyin and the shelf came later: a copy without them is an older one.
    {"velmora_v3.db", {"t_kind", "t_shi", "t_pinyin"}},
    {"gushici.db", {"t_author", "t_shici", "t_pinyin", "t_shelf"}},
};

// Both are defined further down, in the second unnamed namespace, which is the same namespace
// within one source file.
std::string writablePathOf(const std::string& name);
std::string resourcePathOf(const std::string& name);

// Copies a database that is missing, and replaces one the screens cannot
// read (cut short, overwritten, a directory in its place), which would leave
// every list empty for good. A readable copy is never replaced.
void copyOrRepair(const ContentDatabase& db) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const std::string target = writablePathOf(db.name);
    // symlink_status does not follow links, so a link whose target is gone still counts as present
    // and its replacement is logged below.
    const bool present = fs::exists(fs::symlink_status(target, ec));
    if (present && isUsableDatabase(target, db.tables)) {
        return;
    }
    const std::string source = resourcePathOf(db.name);
    // Checked before the target is touched, so an unusable source leaves whatever stands at the
    // target as it was.
    if (!isUsableDatabase(source, db.tables)) {
        logLine("velmora: the packaged database '" + source + "' is " +
                (fs::exists(source, ec) ? "damaged; it is not copied"
                                        : "missing; its lists stay empty"));
        return;
    }
    // A file cannot take the name of an existing directory, so the directory has to give up the
    // name before the copy.
    if (fs::is_directory(fs::symlink_status(target, ec))) {
        stage::FileUtils::setAside(target);
    }
    // A first copy is silent; only the replacement of something already there is logged.
    if (LoadingSence::copyFileToWritablePath(db.name) && present) {
        logLine("velmora: the database '" + target +
                "' was damaged and has been copied again from the resources");
    }
}

}  // namespace

std::shared_ptr<Scene> LoadingSence::createScene() {
    return buildScene<LoadingSence>();
}

bool LoadingSence::init() {
    if (!initWithoutSeed()) {
        return false;
    }
    // Loaded at once because this screen shows it from the start. It is also among
    // kSinglePictures, and that second request is the one that counts towards the total.
    Texture* picture = Platform::get().textures().addImage("menubg.png");
    fillSidesWith("menubg.png");
    auto bg = Sprite::createWithTexture(picture);
    bg->setPosition(at(50, 50));
    applyScale(bg.get(), 1);
    add(std::move(bg), -1);

    loadingLabel_ = addLabel(text("loading"), "Arial", 30, 50, 55, 1);
    progressLabel_ = addLabel("0%", "Arial", 30, 50, 48, 1);

    loadedCount_ = 0;
    // The 55 are 37 single pictures and 18 frames (3 + 4 + 6 + 5); the objNum gate pictures make
    // it 60. It must match what requestPreloads asks for: set too high, the menu never comes; set
    // too low, it comes before the last pictures.
    total_ = objNum + 55;
    requestPreloads();
    Platform::get().sound().preloadEffect("ef_btn.mp3");
    return true;
}

void LoadingSence::requestPreloads() {
    auto& cache = Platform::get().textures();
    // The lambda holds its own reference to the flag, so it can still read it after the destructor
    // has set it to false, and then leaves the dead screen alone.
    auto done = [this, alive = alive_](Texture* t) {
        if (*alive) {
            loadingCallBack(t);
        }
    };
    for (const char* name : kSinglePictures) {
        cache.addImageAsync(name, done);
    }
    // Frame numbers start at 1: "fog_" with 4 gives fog_1.png to fog_4.png.
    const FrameSequence sequences[] = {
        {"bigboom_", 3}, {"fog_", 4}, {"firework", 6}, {"title_", 5}, {"gatebg_", objNum}};
    for (const auto& seq : sequences) {
        for (int i = 1; i <= seq.count; ++i) {
            cache.addImageAsync(formatInto(nameBuffer_, "%s%d%s", seq.prefix, i, ".png"), done);
        }
    }
}

void LoadingSence::loadingCallBack(Texture*) {
    ++loadedCount_;
    // Cut to a whole number, not rounded: 7 of 60 is 11.67 and shows 11%, so 100% appears only
    // with the last picture.
    int percent = int(float(loadedCount_) / float(total_) * 100);
    char buffer[255];
    progressLabel_->setString(formatInto(buffer, "%d%%", percent));
    if (loadedCount_ != total_) {
        return;
    }
    Platform::get().director().replaceScene(sceneFor(Route::Menu));
    // The thread sees only these two paths, never the screen or the platform.
    auto& files = Platform::get().files();
    copyPaths().resourceRoot = files.resourceRoot();
    copyPaths().writablePath = files.getWritablePath();
    DatabaseCopy::start(&LoadingSence::preDBThread);
}

LoadingSence::CopyPaths& LoadingSence::copyPaths() {
    static CopyPaths paths;
    return paths;
}

namespace {

std::string writablePathOf(const std::string& name) {
    // Plain concatenation, so writablePath must end in a separator; resourcePathOf lets the path
    // type insert one.
    return LoadingSence::copyPaths().writablePath + name;
}

std::string resourcePathOf(const std::string& name) {
    return (std::filesystem::path(LoadingSence::copyPaths().resourceRoot) / name).string();
}

}  // namespace

// The body of the copy. The databases are handled in turn, and one that cannot be copied does not
// keep the next from being tried.
void LoadingSence::preDBThread() {
    for (const auto& db : kDatabases) {
        copyOrRepair(db);
    }
}

bool LoadingSence::isFileExistInWritablePath(const std::string& name) {
    std::error_code ec;
    // With an error code the query does not throw: a missing file, or a directory of that name,
    // gives false.
    return std::filesystem::is_regular_file(copyPaths().writablePath + name, ec);
}

bool LoadingSence::copyFileToWritablePath(const std::string& name) {
    return FileUtils::copyFileAtomically(resourcePathOf(name), writablePathOf(name));
}
