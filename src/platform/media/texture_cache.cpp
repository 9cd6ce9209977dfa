#include "platform/media/texture_cache.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "platform/backend/backend.h"
#include "platform/base/main_queue.h"
#include "platform/system/file_utils.h"

namespace stage {

TextureCache::TextureCache(Backend& backend, const FileUtils& files, MainQueue& queue)
    : backend_(backend), files_(files), queue_(queue) {
    worker_ = std::thread([this] { workerLoop(); });
}

TextureCache::~TextureCache() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        jobs_.clear();
    }
    wake_.notify_all();
    worker_.join();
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
        jobs_.push_back(Job{name, std::move(path), std::move(callback)});
        ++inFlight_;
    }
    wake_.notify_one();
}

Texture* TextureCache::getTextureForKey(const std::string& name) const {
    auto it = cache_.find(name);
    return it == cache_.end() ? nullptr : it->second.get();
}

void TextureCache::waitForPendingLoads() {
    std::unique_lock<std::mutex> lock(mutex_);
    idle_.wait(lock, [this] { return inFlight_ == 0 || stopping_; });
}

size_t TextureCache::pendingLoads() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return inFlight_;
}

void TextureCache::removeAllTextures() {
    cache_.clear();
}

void TextureCache::tellIfUnreadable(const std::string& name, const std::string& path,
                                    const ImageData& data) {
    if (path.empty() || data.ok() || !toldUnreadable_.insert(name).second) {
        return;
    }
    std::string why = "not a picture that can be decoded";
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        std::fclose(f);
    } else {
        why = std::strerror(errno);
    }
    std::cerr << "velmora: the picture '" << name << "' cannot be read (" << why
              << "); it is not shown\n";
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
            --inFlight_;
        }
        idle_.notify_all();
    }
}

}  // namespace stage
