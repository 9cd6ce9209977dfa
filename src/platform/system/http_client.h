#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/system/http_request.h"

namespace stage {

class MainQueue;
struct Journal;

// Sends requests on one worker thread (libcurl, several transfers at once)
// and reports each end on the main thread, through the main queue. TLS peers
// and host names are verified. Destroying the client aborts what is still in
// flight without calling back, and returns at once.
class HttpClient {
  public:
    struct Timeouts {
        long connectMs = 5000;
        long totalMs = 15000;
    };

    // The most of a reply's body kept; a longer reply ends the transfer as failed.
    static constexpr size_t kMaxReplyBytes = 64 * 1024;

    HttpClient(MainQueue& queue, Journal& journal);
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Main thread. Journals the request and hands it to the worker.
    void send(std::shared_ptr<HttpRequest> request);

    // For requests sent from now on.
    void setTimeouts(Timeouts timeouts);
    Timeouts timeouts() const;

    // Sent and not yet reported back on the main thread.
    size_t inFlight() const;
    // Waits, at most `seconds` of real time, until the worker has nothing
    // queued or running (reports may still wait in the main queue).
    bool waitForIdle(double seconds) const;

  private:
    struct Transfer;
    void startWorker();
    void workerLoop();
    void finish(Transfer& transfer, int result);

    MainQueue& queue_;
    Journal& journal_;
    // Expires with the client, so reports still queued run no callback.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    size_t inFlight_ = 0;  // main thread only

    mutable std::mutex mutex_;
    mutable std::condition_variable idle_;
    std::deque<std::shared_ptr<HttpRequest>> incoming_;
    size_t running_ = 0;
    bool stopping_ = false;
    Timeouts timeouts_;
    void* multi_ = nullptr;  // CURLM*, kept out of this header
    std::thread worker_;
};

}  // namespace stage
