// The browser's HttpClient: each request is one fetch() of the page, and its
// end comes back through the main queue as on the desktop. The browser checks
// TLS peers itself; a cross-origin server must allow the page's origin (CORS).
#include <emscripten.h>

#include <functional>
#include <map>
#include <string>

#include "platform/base/main_queue.h"
#include "platform/system/http_client.h"
#include "platform/system/http_journal.h"

namespace stage {

namespace {

// `client` marks the owner, so a dying client can find its entries; `deliver` carries the reply
// back to it.
struct Pending {
    const HttpClient* client;
    std::function<void(HttpResponse)> deliver;
};

// One map serves all clients, keyed by the id that travels through the page and back.
std::map<int, Pending>& pending() {
    static std::map<int, Pending> all;
    return all;
}

// clang-format off
EM_JS(void, velmoraFetch, (int id, const char* method, const char* url, const char* body,
                           int bodyLength, int totalMs, int maxBytes), {
    const m = UTF8ToString(method);
    const init = { method: m, credentials: "omit", cache: "no-store" };
    if (m === "POST") {
        // slice copies the bytes out of the heap, so the fetch doesn't depend on the request's
        // memory staying in place.
        init.body = HEAPU8.slice(body, body + bodyLength);
        init.headers = { "Content-Type": "application/x-www-form-urlencoded" };
    }
    const abort = new AbortController();
    init.signal = abort.signal;
    const timer = setTimeout(() => abort.abort(), totalMs);
    const done = (ok, status, bytes, error, timedOut, unusable) => {
        clearTimeout(timer);
        const b = _malloc(bytes.length + 1);
        HEAPU8.set(bytes, b);
        const e = allocateUTF8(error);
        _velmora_http_done(id, ok ? 1 : 0, timedOut ? 1 : 0, unusable ? 1 : 0, status, b,
                           bytes.length, e);
        _free(b);
        _free(e);
    };
    fetch(UTF8ToString(url), init)
        .then(async (r) => {
            let bytes;
            try {
                bytes = new Uint8Array(await r.arrayBuffer());
            } catch (err) {
                // The answer began but did not arrive whole.
                const why = abort.signal.aborted ? "timed out" : String(err && err.message || err);
                // An abort by the timer counts as a timeout; any other break while reading the
                // body makes the reply unusable.
                done(false, 0, new Uint8Array(0), why, abort.signal.aborted, !abort.signal.aborted);
                return;
            }
            if (bytes.length > maxBytes) {
                done(false, 0, new Uint8Array(0), "reply longer than " + maxBytes + " bytes", false,
                     true);
            } else {
                // Any HTTP status counts as success here, so a 404 arrives with ok set and status
                // 404. The omitted flags are undefined and become 0.
                done(true, r.status, bytes, "");
            }
        })
        .catch((err) => done(false, 0, new Uint8Array(0),
                             abort.signal.aborted ? "timed out" : String(err && err.message || err),
                             abort.signal.aborted));
});
// clang-format on

}  // namespace

HttpClient::HttpClient(MainQueue& queue, Journal& journal) : queue_(queue), journal_(journal) {}

HttpClient::~HttpClient() {
    // Replies still to come find no entry and are dropped.
    for (auto it = pending().begin(); it != pending().end();) {
        // erase returns the next entry, so the loop never steps from an erased one.
        it = it->second.client == this ? pending().erase(it) : std::next(it);
    }
}

// Applies to later sends: a fetch already started keeps the limit it was given.
void HttpClient::setTimeouts(Timeouts timeouts) {
    timeouts_ = timeouts;
}

HttpClient::Timeouts HttpClient::timeouts() const {
    return timeouts_;
}

size_t HttpClient::inFlight() const {
    return inFlight_;
}

// Answers at once and ignores the wait time. The count falls only when the queue runs a reply's
// task.
bool HttpClient::waitForIdle(double) const {
    // The page's thread cannot block for a fetch: it ends only between frames.
    return running_ == 0;
}

void HttpClient::send(std::shared_ptr<HttpRequest> request) {
    if (!request) {
        return;
    }
    journalRequest(journal_, *request);
    ++inFlight_;
    ++running_;
    // Static because the map of pending fetches is shared: ids must differ across clients too.
    static int nextId = 1;
    int id = nextId++;
    const HttpRequest& r = *request;
    auto deliver = [this, alive = std::weak_ptr<int>(alive_), request](HttpResponse response) {
        // The client may be destroyed between this post and the task's run, so the task tests
        // `alive` before it touches a member.
        queue_.post([this, alive, request, response = std::move(response)]() mutable {
            if (alive.expired()) {
                return;
            }
            // Lowered before the callback, which therefore sees its own request as finished: with
            // one request out, inFlight() is 0 there.
            --inFlight_;
            --running_;
            if (const auto& callback = request->getResponseCallback()) {
                callback(this, &response);
            }
        });
    };
    // Entered before the fetch starts, so its end finds the entry. The captured `request` keeps
    // the request alive until the reply is handled.
    pending()[id] = Pending{this, std::move(deliver)};
    velmoraFetch(id, httpMethodName(r.getRequestType()), r.getUrl().c_str(),
                 r.getRequestData().data(), int(r.getRequestData().size()), int(timeouts_.totalMs),
                 int(kMaxReplyBytes));
}

}  // namespace stage

// Called by the page when a fetch has ended, however it ended.
extern "C" EMSCRIPTEN_KEEPALIVE void velmora_http_done(int id, int ok, int timedOut, int unusable,
                                                       int status, const char* body, int length,
                                                       const char* error) {
    using namespace stage;
    auto it = pending().find(id);
    if (it == pending().end()) {
        return;
    }
    Pending p = std::move(it->second);
    // Removed before delivery, so each id is delivered at most once.
    pending().erase(it);
    HttpResponse response;
    response.succeeded = ok != 0;
    response.timedOut = timedOut != 0;
    response.unusable = unusable != 0;
    response.status = ok ? status : 0;
    // Copied by length, which keeps zero bytes; the page frees its buffer as soon as this function
    // returns.
    response.body.assign(body, size_t(length));
    response.error = error ? error : "";
    p.deliver(std::move(response));
}
