/*
 * Runs HTTP transfers on a worker thread that drives one libcurl multi handle, and delivers the
 * results on the main thread. send() journals a request, queues it under the mutex and wakes the
 * worker; workerLoop() turns queued requests into Transfers, drives them and passes each ended one
 * to finish(), which builds the response and posts the callback to the main queue. Two counts
 * follow a request: `running_`, under the mutex, until the worker is done with it, and
 * `inFlight_`, on the main thread, until its report runs.
 */
#include "platform/system/http_client.h"

#include <curl/curl.h>

#include <chrono>
#include <map>
#include <mutex>
#include <string>

#include "platform/base/main_queue.h"
#include "platform/system/http_journal.h"

namespace stage {

namespace {

// libcurl's global setup is per process, so all clients share this flag.
std::once_flag curlReady;

// Nothing the app sends expects a long answer: a reply past the cap is cut
// off (the transfer fails) instead of growing in memory without end.
size_t collectBody(char* data, size_t size, size_t count, void* user) {
    auto* body = static_cast<std::string*>(user);
    size_t n = size * count;
    // The body never grows past the cap, so the subtraction cannot wrap. With 60000 bytes held,
    // 5536 more fit, and a piece of 16384 is refused whole.
    if (n > HttpClient::kMaxReplyBytes - body->size()) {
        return 0;  // libcurl aborts the transfer: CURLE_WRITE_ERROR
    }
    body->append(data, n);
    return n;
}

}  // namespace

// libcurl keeps raw pointers to `error`, `response.body`, the header list and the request's data,
// so a Transfer has to stay at one address until its handle is gone. That is why the worker holds
// it by unique_ptr.
struct HttpClient::Transfer {
    std::shared_ptr<HttpRequest> request;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    char error[CURL_ERROR_SIZE] = {};
    HttpResponse response;

    ~Transfer() {
        // The handle goes before the header list it still refers to.
        if (easy) {
            curl_easy_cleanup(easy);
        }
        curl_slist_free_all(headers);
    }
};

HttpClient::HttpClient(MainQueue& queue, Journal& journal) : queue_(queue), journal_(journal) {}

HttpClient::~HttpClient() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    if (worker_.joinable()) {
        // Ends the worker's poll early, so the join does not wait out its 1000 ms.
        curl_multi_wakeup(static_cast<CURLM*>(multi_));
        worker_.join();
    }
    if (multi_) {
        // Only after the join: the worker uses the multi handle to its last step.
        curl_multi_cleanup(static_cast<CURLM*>(multi_));
    }
}

void HttpClient::setTimeouts(Timeouts timeouts) {
    std::lock_guard<std::mutex> lock(mutex_);
    timeouts_ = timeouts;
}

HttpClient::Timeouts HttpClient::timeouts() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return timeouts_;
}

size_t HttpClient::inFlight() const {
    return inFlight_;
}

bool HttpClient::waitForIdle(double seconds) const {
    std::unique_lock<std::mutex> lock(mutex_);
    return idle_.wait_for(lock, std::chrono::duration<double>(seconds),
                          [this] { return incoming_.empty() && running_ == 0; });
}

void HttpClient::send(std::shared_ptr<HttpRequest> request) {
    if (!request) {
        return;
    }
    journalRequest(journal_, *request);
    // Counted here, before the worker can see the request; the posted report counts it down on the
    // same thread, so no lock is needed.
    ++inFlight_;
    if (!worker_.joinable()) {
        startWorker();
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        incoming_.push_back(std::move(request));
    }
    // A wakeup that comes while the worker is not polling makes its next poll return at once, so a
    // request queued at that moment is not left waiting.
    curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

void HttpClient::startWorker() {
    std::call_once(curlReady, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    // Must be set before the thread starts, as workerLoop() reads it first.
    multi_ = curl_multi_init();
    worker_ = std::thread([this] { workerLoop(); });
}

void HttpClient::workerLoop() {
    auto* multi = static_cast<CURLM*>(multi_);
    std::map<CURL*, std::unique_ptr<Transfer>> active;
    for (;;) {
        std::deque<std::shared_ptr<HttpRequest>> fresh;
        Timeouts limits;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (stopping_) {
                break;
            }
            fresh.swap(incoming_);
            // Raised under the same lock that empties `incoming_`, so waitForIdle() cannot find
            // both at zero while requests pass from one to the other.
            running_ += fresh.size();
            // A copy for this round: a later setTimeouts() leaves transfers already started as
            // they are.
            limits = timeouts_;
        }
        for (auto& request : fresh) {
            auto t = std::make_unique<Transfer>();
            t->request = std::move(request);
            t->easy = curl_easy_init();
            CURL* e = t->easy;
            const HttpRequest& r = *t->request;
            curl_easy_setopt(e, CURLOPT_URL, r.getUrl().c_str());
            curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
            curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
            // An abandoned host-name lookup is left to finish on its own
            // thread; otherwise closing the app waits for the resolver.
            curl_easy_setopt(e, CURLOPT_QUICK_EXIT, 1L);
            curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
            curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
            curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, limits.connectMs);
            curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, limits.totalMs);
            curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->error);
            curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, collectBody);
            curl_easy_setopt(e, CURLOPT_WRITEDATA, &t->response.body);
            if (r.getRequestType() == HttpRequest::Type::Post) {
                curl_easy_setopt(e, CURLOPT_POST, 1L);
                curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE,
                                 curl_off_t(r.getRequestData().size()));
                // libcurl does not copy this data; `t->request` keeps it alive. The explicit size
                // lets a body contain zero bytes.
                curl_easy_setopt(e, CURLOPT_POSTFIELDS, r.getRequestData().data());
                // A form is small: no round trip waiting for "100 Continue".
                t->headers = curl_slist_append(nullptr, "Expect:");
                curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
            } else {
                curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
            }
            if (curl_multi_add_handle(multi, e) == CURLM_OK) {
                active.emplace(e, std::move(t));
            } else {
                // It never joined the multi handle, so no done message would come for it.
                // Reporting it here keeps both counts right and still runs the callback.
                finish(*t, CURLE_FAILED_INIT);
            }
        }

        int stillRunning = 0;
        curl_multi_perform(multi, &stillRunning);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE) {
                continue;
            }
            auto it = active.find(msg->easy_handle);
            if (it == active.end()) {
                continue;
            }
            // Read before the handle is removed, because `msg` does not stay valid after that.
            CURLcode result = msg->data.result;
            curl_multi_remove_handle(multi, it->first);
            finish(*it->second, result);
            active.erase(it);
        }
        // Woken at once by send() and by the destructor.
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    // Stopping: drop what is in flight without reporting it.
    for (auto& [easy, transfer] : active) {
        // Each handle leaves the multi handle before clear() destroys its Transfer and cleans it
        // up.
        curl_multi_remove_handle(multi, easy);
    }
    active.clear();
}

void HttpClient::finish(Transfer& t, int result) {
    HttpResponse response = std::move(t.response);
    response.succeeded = result == CURLE_OK;
    response.timedOut = result == CURLE_OPERATION_TIMEDOUT;
    // A reply that is not HTTP at all fails as an unsupported protocol, as a
    // scheme we do not speak does; only the reply came after a request was sent.
    long sent = 0;
    curl_easy_getinfo(t.easy, CURLINFO_REQUEST_SIZE, &sent);
    response.unusable = result == CURLE_WRITE_ERROR || result == CURLE_WEIRD_SERVER_REPLY ||
                        result == CURLE_PARTIAL_FILE || result == CURLE_BAD_CONTENT_ENCODING ||
                        (result == CURLE_UNSUPPORTED_PROTOCOL && sent > 0);
    // Success means that an HTTP answer arrived, whatever its code: a 404 has `succeeded` true and
    // `status` 404.
    if (response.succeeded) {
        curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &response.status);
    } else {
        // The cap gets its own text; otherwise libcurl's detailed message is used, or its general
        // one for the code when the buffer is empty.
        response.error = result == CURLE_WRITE_ERROR
                             ? "reply longer than " + std::to_string(kMaxReplyBytes) + " bytes"
                         : t.error[0] ? t.error
                                      : curl_easy_strerror(CURLcode(result));
    }
    queue_.post([this, alive = std::weak_ptr<int>(alive_), request = std::move(t.request),
                 response = std::move(response)]() mutable {
        // Checked before `this` is touched, since the client may have been destroyed while the
        // report waited in the queue.
        if (alive.expired()) {
            return;
        }
        // Lowered before the callback, which therefore no longer counts its own request in
        // inFlight() and may send the next one.
        --inFlight_;
        if (const auto& callback = request->getResponseCallback()) {
            callback(this, &response);
        }
    });
    {
        // Comes after the post, so once waitForIdle() returns true the reports are already in the
        // main queue.
        std::lock_guard<std::mutex> lock(mutex_);
        --running_;
    }
    idle_.notify_all();
}

}  // namespace stage
