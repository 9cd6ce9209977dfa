#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "platform/media/texture.h"

namespace stage {

class Backend;
class FileUtils;
class MainQueue;

// Pictures by resource name. Asynchronous loads decode on a worker thread (or,
// in a build without threads, in slices between frames) and complete on the
// main thread, through the main queue.
class TextureCache {
  public:
    using Callback = std::function<void(Texture*)>;

    TextureCache(Backend& backend, const FileUtils& files, MainQueue& queue);
    ~TextureCache();

    // Loads at once when not cached. A missing picture gives an empty texture
    // (cached too, so it is not looked for again).
    Texture* addImage(const std::string& name);
    // A cached picture completes at once (inside this call); any other
    // completes later on the main thread, also when the file is missing.
    void addImageAsync(const std::string& name, Callback callback);
    Texture* getTextureForKey(const std::string& name) const;
    // Waits until every decode requested so far has been handed to the main queue.
    void waitForPendingLoads();

  private:
    struct Job {
        std::string name;
        std::string path;
        Callback callback;
    };
    void workerLoop();
    void decode(Job job);
    bool decodeNext();
    void postSlice();
    std::string resolve(const std::string& name) const;
    // A picture that is there but gave no image: one line, once per name.
    void tellIfUnreadable(const std::string& name, const std::string& path, const ImageData& data);

    Backend& backend_;
    const FileUtils& files_;
    MainQueue& queue_;
    std::set<std::string> toldUnreadable_;
    std::map<std::string, std::unique_ptr<Texture>> cache_;

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Job> jobs_;
    size_t inFlight_ = 0;
    bool stopping_ = false;
    // Tells a slice still in the main queue that the cache is gone.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::thread worker_;
};

}  // namespace stage
