/*
 * Runs HttpClient against small servers on loopback and checks what is journalled, what reaches
 * the server and what the response callback gets. Requests are built by post(), whose callback
 * copies the response into a shared Outcome. The client leaves that callback on the MainQueue, so
 * an Outcome stays untouched until the test calls queue.drain(). The usual order is therefore
 * send, waitForIdle, drain, then the checks. The tests of destruction reset the client before they
 * drain, to show that no callback survives it. A getaddrinfo defined here takes the place of the
 * system's, so that a lookup can be made to hang.
 */
#include "platform/system/http_client.h"

#include <arpa/inet.h>
#include <dlfcn.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string_view>
#include <thread>

#include <gtest/gtest.h>

#include "platform/base/main_queue.h"
#include "platform/system/journal.h"
#include "support/http_test_server.h"

using namespace stage;

namespace {
// Atomic, so that a test can poll it while a lookup runs on another thread.
std::atomic<int> slowLookups{0};
}  // namespace

// Names under ".slow-dns.test" stand for a resolver that does not answer: the
// lookup takes 3 s and fails. Every other name resolves as usual.
extern "C" int getaddrinfo(const char* node, const char* service, const struct addrinfo* hints,
                           struct addrinfo** res) {
    using Fn = int (*)(const char*, const char*, const struct addrinfo*, struct addrinfo**);
    // RTLD_NEXT finds the definition that comes after this one in the search order; calling
    // getaddrinfo by name here would only recurse. The static is initialised once, even when
    // several threads make their first lookup together.
    static const auto real = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "getaddrinfo"));
    if (node && std::string_view(node).ends_with(".slow-dns.test")) {
        // Counted before the sleep, so a test that sees the number change knows the lookup still
        // has most of its 3 s to go.
        ++slowLookups;
        std::this_thread::sleep_for(std::chrono::seconds(3));
        return EAI_AGAIN;
    }
    return real(node, service, hints, res);
}

namespace {

using Clock = std::chrono::steady_clock;

// The steady clock does not jump when the wall clock is set, so the limits checked below measure
// elapsed time only.
double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Held by shared_ptr from both the test and the callback, so a late report still writes to live
// memory. `calls` is a count and not a flag, so that a second report for one request is noticed.
// The fields have no lock: the callback is expected to run inside queue.drain(), on the test's own
// thread.
struct Outcome {
    int calls = 0;
    HttpResponse response;
    std::thread::id thread;
};

std::shared_ptr<HttpRequest> post(const std::string& url, const std::string& body,
                                  std::shared_ptr<Outcome> outcome) {
    auto r = HttpRequest::create();
    r->setRequestType(HttpRequest::Type::Post);
    r->setUrl(url);
    r->setRequestData(body.data(), body.size());
    // The response is copied, because the tests read it after the callback has returned.
    r->setResponseCallback([outcome](HttpClient*, HttpResponse* response) {
        ++outcome->calls;
        outcome->response = *response;
        outcome->thread = std::this_thread::get_id();
    });
    return r;
}

class HttpClientTest : public ::testing::Test {
  protected:
    // Members are destroyed in reverse order, so the client goes before the queue and the journal
    // it was built with. Keep it declared last.
    MainQueue queue;
    Journal journal;
    // Optional, so that a test can destroy the client midway with reset() and still drain the
    // queue afterwards.
    std::optional<HttpClient> client{std::in_place, queue, journal};
};

TEST_F(HttpClientTest, PostIsJournalledSentAndReportedOnTheMainThread) {
    HttpTestServer server;
    auto outcome = std::make_shared<Outcome>();
    // Already form-encoded: %26 is an "&" inside the comment. The journal and the server must both
    // show these exact bytes, so encoding again (%2526) or decoding on the way would fail.
    std::string body = "packge=a.b&comment=x%26y&userid=7";
    client->send(post(server.baseUrl() + "/app/addComment.php", body, outcome));

    // Journalled when handed over, before anything reached the wire.
    ASSERT_EQ(journal.http.size(), 1u);
    EXPECT_EQ(journal.http[0].method, "POST");
    EXPECT_EQ(journal.http[0].url, server.baseUrl() + "/app/addComment.php");
    EXPECT_EQ(journal.http[0].body, body);
    EXPECT_EQ(client->inFlight(), 1u);

    ASSERT_TRUE(server.waitForRequests(1, 5));
    // The ASSERT above ends the test when no request came, so seen[0] exists.
    auto seen = server.requests();
    EXPECT_EQ(seen[0].method, "POST");
    EXPECT_EQ(seen[0].path, "/app/addComment.php");
    EXPECT_EQ(seen[0].contentType, "application/x-www-form-urlencoded");
    EXPECT_EQ(seen[0].body, body);

    // Idle means that the transfer is over and its report is queued, not that the callback has
    // run. One drain() is then enough to deliver it.
    ASSERT_TRUE(client->waitForIdle(5));
    EXPECT_EQ(outcome->calls, 0) << "reports wait for the main thread's drain";
    queue.drain();
    EXPECT_EQ(outcome->calls, 1);
    EXPECT_EQ(outcome->thread, std::this_thread::get_id());
    EXPECT_TRUE(outcome->response.succeeded);
    EXPECT_EQ(outcome->response.status, 200);
    EXPECT_EQ(outcome->response.body, "ok");
    EXPECT_EQ(client->inFlight(), 0u);
}

TEST_F(HttpClientTest, LargeFormBodyArrivesWhole) {
    HttpTestServer server;
    auto outcome = std::make_shared<Outcome>();
    // 8 + 6000 = 6008 bytes, compared whole, so a cut at any smaller buffer size shows.
    std::string body = "comment=" + std::string(6000, 'x');
    client->send(post(server.baseUrl() + "/big", body, outcome));
    ASSERT_TRUE(server.waitForRequests(1, 5));
    EXPECT_EQ(server.requests()[0].body, body);
}

// Answers one request on 127.0.0.1 with "200 OK" and a body that never ends
// (until the client hangs up or `limit` bytes went out), like a broken or hostile server.
class EndlessReplyServer {
  public:
    explicit EndlessReplyServer(size_t limit) {
        listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // Zeroed, so sin_port is 0 and bind() picks a free port; getsockname() below reads back
        // which one.
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(listenFd_, 1);
        socklen_t len = sizeof addr;
        ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        // Started last, when the socket already listens: a client that connects before accept()
        // runs waits in the backlog instead of being refused.
        thread_ = std::thread([this, limit] {
            int fd = ::accept(listenFd_, nullptr, nullptr);
            // Taken when the destructor shuts the socket down before any client came; the thread
            // then ends and can be joined.
            if (fd < 0) {
                return;
            }
            char request[4096];
            (void)::recv(fd, request, sizeof request, 0);
            // With neither Content-Length nor chunked encoding, the body lasts until the
            // connection closes. The client cannot learn the size from the header and has to count
            // what arrives.
            std::string head = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n\r\n";
            (void)::send(fd, head.data(), head.size(), MSG_NOSIGNAL);
            const std::string chunk(16 * 1024, 'z');
            // Checked before each chunk, so the total can pass `limit` by less than one chunk of
            // 16384 bytes.
            while (sent_ < limit) {
                // MSG_NOSIGNAL turns a client's hang-up into an error result; without it SIGPIPE
                // would end the whole test program.
                ssize_t n = ::send(fd, chunk.data(), chunk.size(), MSG_NOSIGNAL);
                if (n <= 0) {
                    break;
                }
                sent_ += size_t(n);
            }
            ::close(fd);
        });
    }
    ~EndlessReplyServer() {
        ::shutdown(listenFd_, SHUT_RDWR);
        // The shutdown above wakes a thread blocked in accept(). The descriptor is closed only
        // after the join, so its number cannot be reused while the thread still works with it.
        thread_.join();
        ::close(listenFd_);
    }
    std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }
    // Valid once the server is done.
    size_t sent() const { return sent_; }

  private:
    int listenFd_ = -1;
    int port_ = 0;
    std::atomic<size_t> sent_{0};
    std::thread thread_;
};

TEST_F(HttpClientTest, AnEndlessReplyIsCutOffAtTheCap) {
    // 256 MiB, or 268435456 bytes. This is the server's own stop, so a client without a cap fails
    // the checks below instead of reading forever.
    constexpr size_t kServerGivesUp = 256u << 20;
    auto outcome = std::make_shared<Outcome>();
    {
        EndlessReplyServer server(kServerGivesUp);
        auto start = Clock::now();
        client->send(post(server.baseUrl() + "/app/addComment.php", "x=1", outcome));
        ASSERT_TRUE(client->waitForIdle(10));
        EXPECT_LT(secondsSince(start), 5) << "cut off, not left to the total timeout";
        queue.drain();
        ASSERT_EQ(outcome->calls, 1);
    }
    EXPECT_FALSE(outcome->response.succeeded);
    EXPECT_LE(outcome->response.body.size(), HttpClient::kMaxReplyBytes);
    EXPECT_NE(outcome->response.error.find("reply longer than"), std::string::npos)
        << outcome->response.error;
    EXPECT_TRUE(outcome->response.unusable) << "the server answered, too much";
}

// `name` becomes the last part of the test's name, so it must be unique and made of letters,
// digits or underscores. `kind` chooses the URL.
struct FailureCase {
    const char* name;
    enum { Refused, Hangs, TlsToPlain, OtherScheme } kind;
};

class HttpClientFailureTest : public HttpClientTest,
                              public ::testing::WithParamInterface<FailureCase> {};

TEST_P(HttpClientFailureTest, EndsWithAFailureReportWithinItsTimeout) {
    // Both servers run for each kind, though a kind uses at most one of them.
    HttpTestServer hanging(HttpTestServer::Mode::Hold);
    HttpTestServer plain;
    std::string url;
    switch (GetParam().kind) {
        case FailureCase::Refused:
            url = "http://127.0.0.1:" + std::to_string(unusedLocalPort()) + "/x";
            break;
        case FailureCase::Hangs:
            url = hanging.baseUrl() + "/x";
            break;
        // The server answers in plain HTTP, so the TLS handshake cannot complete and no HTTP
        // status is ever read.
        case FailureCase::TlsToPlain:
            url = "https://127.0.0.1:" + std::to_string(plain.port()) + "/x";
            break;
        // A live port on purpose: connecting would work, so the failure has to come from the
        // scheme.
        case FailureCase::OtherScheme:
            url = "ftp://127.0.0.1:" + std::to_string(plain.port()) + "/x";
            break;
    }
    // Set before send(), so that the request runs under these limits. The Hangs case can end only
    // by a timeout, since its server holds the request.
    client->setTimeouts({300, 400});
    auto outcome = std::make_shared<Outcome>();
    auto start = Clock::now();
    client->send(post(url, "a=1", outcome));
    ASSERT_TRUE(client->waitForIdle(5));
    EXPECT_LT(secondsSince(start), 3.0);
    queue.drain();
    ASSERT_EQ(outcome->calls, 1);
    EXPECT_FALSE(outcome->response.succeeded);
    EXPECT_EQ(outcome->response.status, 0);
    EXPECT_FALSE(outcome->response.error.empty());
    EXPECT_FALSE(outcome->response.unusable) << "no answer came to be used";
    // The other two kinds leave timedOut unchecked.
    if (GetParam().kind == FailureCase::Hangs) {
        EXPECT_TRUE(outcome->response.timedOut);
    } else if (GetParam().kind == FailureCase::Refused) {
        EXPECT_FALSE(outcome->response.timedOut) << "a refusal is not a timeout";
    }
    EXPECT_EQ(journal.http.size(), 1u) << "journalled whether or not it got through";
}

// The lambda names the cases by `name` instead of by index, giving for example
// "Kinds/HttpClientFailureTest.EndsWithAFailureReportWithinItsTimeout/Refused".
INSTANTIATE_TEST_SUITE_P(Kinds, HttpClientFailureTest,
                         ::testing::Values(FailureCase{"Refused", FailureCase::Refused},
                                           FailureCase{"Hangs", FailureCase::Hangs},
                                           FailureCase{"TlsToPlain", FailureCase::TlsToPlain},
                                           FailureCase{"OtherScheme", FailureCase::OtherScheme}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HttpClientTest, AHangingRequestDoesNotHoldUpTheNext) {
    HttpTestServer hanging(HttpTestServer::Mode::Hold);
    HttpTestServer answering;
    auto stuck = std::make_shared<Outcome>();
    auto quick = std::make_shared<Outcome>();
    client->send(post(hanging.baseUrl() + "/slow", "a=1", stuck));
    // Makes sure that the first request is held by its server before the second is sent; otherwise
    // the two might not overlap.
    ASSERT_TRUE(hanging.waitForRequests(1, 5));
    client->send(post(answering.baseUrl() + "/fast", "b=2", quick));
    ASSERT_TRUE(answering.waitForRequests(1, 5));
    auto start = Clock::now();
    // Polls instead of calling waitForIdle(), because the held request keeps the client busy. The
    // 5 s bound ends the loop if the quick report never comes.
    while (quick->calls == 0 && secondsSince(start) < 5) {
        queue.drain();
        std::this_thread::yield();
    }
    EXPECT_EQ(quick->calls, 1);
    EXPECT_TRUE(quick->response.succeeded);
    EXPECT_EQ(stuck->calls, 0);
    EXPECT_EQ(client->inFlight(), 1u);
}

TEST_F(HttpClientTest, DestroyingWithARequestInFlightReturnsWithinASecondAndNeverCallsBack) {
    HttpTestServer hanging(HttpTestServer::Mode::Hold);
    auto outcome = std::make_shared<Outcome>();
    client->send(post(hanging.baseUrl() + "/x", "a=1", outcome));
    ASSERT_TRUE(hanging.waitForRequests(1, 5)) << "the request must really be in flight";
    auto start = Clock::now();
    // Runs the client's destructor here, inside the measured time. The drain afterwards would run
    // a report that was left in the queue.
    client.reset();
    EXPECT_LT(secondsSince(start), 1.0);
    queue.drain();
    EXPECT_EQ(outcome->calls, 0);
}

TEST_F(HttpClientTest, DestroyingRightAfterSendingReturnsWithinASecond) {
    HttpTestServer hanging(HttpTestServer::Mode::Hold);
    auto outcome = std::make_shared<Outcome>();
    // Unlike the test above, nothing waits for the server, so the client may be destroyed at any
    // stage of either request. Both share one outcome: a callback from either makes `calls`
    // non-zero.
    client->send(post(hanging.baseUrl() + "/x", "a=1", outcome));
    client->send(post(hanging.baseUrl() + "/y", "b=2", outcome));
    auto start = Clock::now();
    client.reset();
    EXPECT_LT(secondsSince(start), 1.0);
    queue.drain();
    EXPECT_EQ(outcome->calls, 0);
}

TEST_F(HttpClientTest, DestroyingWhileTheHostNameIsStillBeingLookedUpReturnsWithinASecond) {
    auto outcome = std::make_shared<Outcome>();
    // The counter is global and keeps its value between tests, so it is compared with its earlier
    // value and not with 0.
    int before = slowLookups;
    client->send(post("http://feedback.slow-dns.test/app/addComment.php", "a=1", outcome));
    auto waitStart = Clock::now();
    while (slowLookups == before && secondsSince(waitStart) < 5) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_GT(slowLookups, before) << "the lookup must really be under way";
    // The poll notices the lookup within milliseconds and the lookup sleeps 3 s, so a destructor
    // that waited for it would go well past the 1 s allowed.
    auto start = Clock::now();
    client.reset();
    EXPECT_LT(secondsSince(start), 1.0);
    queue.drain();
    EXPECT_EQ(outcome->calls, 0);
}

TEST_F(HttpClientTest, AReportStillQueuedWhenTheClientGoesIsDropped) {
    HttpTestServer server;
    auto outcome = std::make_shared<Outcome>();
    client->send(post(server.baseUrl() + "/x", "a=1", outcome));
    ASSERT_TRUE(client->waitForIdle(5));
    // Without a report in the queue at this point, the zero calls checked below would prove
    // nothing.
    ASSERT_GE(queue.pending(), 1u);
    client.reset();
    queue.drain();
    EXPECT_EQ(outcome->calls, 0);
}

}  // namespace
