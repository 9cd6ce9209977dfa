/*
 * Keeps one texture per resource name and fills the cache either at once or through a job queue. A
 * job is decoded outside the lock, then a closure posted to the main queue stores the texture and
 * calls back. The mutex guards the jobs, the in-flight count and the stop flag; the map itself has
 * no lock and belongs to the main thread. Without threads the same jobs run in short slices posted
 * to the main queue.
 */
#include "platform/media/texture_cache.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "platform/backend/backend.h"
#include "platform/base/log.h"
#include "platform/base/main_queue.h"
#include "platform/base/threads.h"
#include "platform/system/file_utils.h"

namespace stage {

namespace {
// Without a loader thread, decoding between frames stops after this long so
// an animation keeps its frame rate while pictures arrive.
constexpr auto kSliceBudget = std::chrono::milliseconds(6);
}  // namespace

TextureCache::TextureCache(Backend& backend, const FileUtils& files, MainQueue& queue)
    : backend_(backend), files_(files), queue_(queue) {
    if constexpr (kHaveThreads) {
        worker_ = std::thread([this] { workerLoop(); });
    }
}

TextureCache::~TextureCache() {
    {
        // The flag is set under the lock so the worker cannot check it, miss the change and then
        // sleep through the wake-up. Jobs still waiting are dropped and their callbacks do not
        // run; a decode already begun is finished before the join returns.
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        jobs_.clear();
    }
    *alive_ = false;
    wake_.notify_all();
    if (worker_.joinable()) {
        worker_.join();
    }
}

std::string TextureCache::resolve(const std::string& name) const {
    return files_.fullPathForFilename(name);
}

Texture* TextureCache::addImage(const std::string& name) {
    if (auto* t = getTextureForKey(name)) {
        return t;
    }
    std::string path = resolve(name);
    ImageData data = path.empty() ? ImageData{} : backend_.loadImage(path);
    tellIfUnreadable(name, path, data);
    auto tex = std::make_unique<Texture>(name, std::move(data));
    Texture* raw = tex.get();
    // Stored even when empty, so a missing picture is looked up once. If an asynchronous load of
    // the same name is still under way, its completion finds this texture and drops its own
    // pixels.
    cache_[name] = std::move(tex);
    return raw;
}

void TextureCache::addImageAsync(const std::string& name, Callback callback) {
    if (auto* t = getTextureForKey(name)) {
        if (callback) {
            callback(t);
        }
        return;
    }
    std::string path = resolve(name);
    if (!path.empty()) {
        backend_.prepareImage(path);
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Names are not checked against waiting jobs: two requests for one uncached picture decode
        // twice, but the second completion reuses the first texture, so both callbacks get the
        // same pointer.
        jobs_.push_back(Job{name, std::move(path), std::move(callback)});
        ++inFlight_;
    }
    if constexpr (kHaveThreads) {
        wake_.notify_one();
    } else if (inFlight_ == 1) {
        // Only the first job in flight starts a slice. Later ones are picked up by that slice,
        // which posts itself again while jobs remain.
        postSlice();
    }
}

Texture* TextureCache::getTextureForKey(const std::string& name) const {
    auto it = cache_.find(name);
    return it == cache_.end() ? nullptr : it->second.get();
}

void TextureCache::waitForPendingLoads() {
    if constexpr (!kHaveThreads) {
        // Here the time budget does not apply: the whole queue is decoded before returning.
        while (decodeNext()) {
        }
        return;
    }
    std::unique_lock<std::mutex> lock(mutex_);
    idle_.wait(lock, [this] { return inFlight_ == 0 || stopping_; });
}

void TextureCache::tellIfUnreadable(const std::string& name, const std::string& path,
                                    const ImageData& data) {
    // The order of the tests matters: the name is marked as told only when a path was found and
    // decoding failed. A missing file therefore stays silent and does not use up the single
    // message.
    if (path.empty() || data.ok() || !toldUnreadable_.insert(name).second) {
        return;
    }
    std::string why = "not a picture that can be decoded";
    // Opening the file again separates a file that cannot be opened, where errno gives the reason,
    // from one that opens but holds no usable picture.
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        std::fclose(f);
    } else {
        why = std::strerror(errno);
    }
    logLine("velmora: the picture '" + name + "' cannot be read (" + why + "); it is not shown");
}

void TextureCache::workerLoop() {
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (stopping_) {
                return;
            }
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // Runs with the lock released, so the main thread can queue more jobs during a long
        // decode.
        decode(std::move(job));
    }
}

void TextureCache::decode(Job job) {
    ImageData data = job.path.empty() ? ImageData{} : backend_.loadImage(job.path);
    // The cache itself is touched only on the main thread.
    queue_.post([this, name = job.name, path = job.path, data = std::move(data),
                 cb = std::move(job.callback)]() mutable {
        Texture* t = getTextureForKey(name);
        if (!t) {
            tellIfUnreadable(name, path, data);
            auto tex = std::make_unique<Texture>(name, std::move(data));
            t = tex.get();
            cache_[name] = std::move(tex);
            backend_.prepareTexture(*t);
        }
        if (cb) {
            cb(t);
        }
    });
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Lowered only after the post, so a waiter that sees zero knows every completion is
        // already in the main queue.
        --inFlight_;
    }
    idle_.notify_all();
}

bool TextureCache::decodeNext() {
    Job job;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (jobs_.empty()) {
            return false;
        }
        job = std::move(jobs_.front());
        jobs_.pop_front();
    }
    decode(std::move(job));
    return true;
}

void TextureCache::postSlice() {
    queue_.post([this, alive = alive_] {
        if (!*alive) {
            return;
        }
        const auto until = std::chrono::steady_clock::now() + kSliceBudget;
        // The budget is checked before each picture, not during one. If each takes 4 ms, the
        // second starts at 4 ms and the slice ends at about 8 ms.
        while (std::chrono::steady_clock::now() < until && decodeNext()) {
        }
        bool more = false;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            more = !jobs_.empty();
        }
        if (more) {
            postSlice();
        }
    });
}

}  // namespace stage
