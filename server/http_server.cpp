/*
 * Accepts connections and runs each as a Session that reads a request, has a worker answer it,
 * writes the reply and reads again. The Shared block holds what the sessions have in common: the
 * limits, the io_context, the worker pool and the connection count. Socket and timer handlers of
 * one connection run on its strand, while the router runs on the pool. listen() must come before
 * run(), which uses the acceptor that listen() creates.
 */
#include "server/http_server.h"

#include <sys/resource.h>

#include <boost/beast/core.hpp>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

#include "server/log.h"

namespace velmora_server {

namespace asio = boost::asio;
namespace beast = boost::beast;
using tcp = asio::ip::tcp;

struct HttpServer::Shared {
    Shared(Router& router, ServerLimits limits, int workerThreads)
        : router(router), limits(limits), workers(static_cast<std::size_t>(workerThreads)) {}
    // Its members hold sessions, which point back here: destroyed by the server alone.

    // Declared first, so that it outlives the sessions the members below still hold.
    std::atomic<std::size_t> connections{0};
    Router& router;
    const ServerLimits limits;
    asio::io_context io;
    asio::thread_pool workers;
    // Empty until listen() fills it. Declared after io, so it is destroyed before the io_context
    // it works on.
    std::optional<tcp::acceptor> acceptor;
};

namespace {

// Kept alive only by the shared_ptr in its pending handlers: when a handler ends without starting
// another operation, as after close(), the session is destroyed. At most one request is in
// progress, because the next read starts in onWritten, so replies keep the order of their
// requests.
class Session : public std::enable_shared_from_this<Session> {
  public:
    // `shared` belongs to the server, which outlives every session.
    Session(tcp::socket socket, HttpServer::Shared* shared)
        : socket_(std::move(socket)), timer_(socket_.get_executor()), shared_(shared) {
        // The peer may already be gone; with an error code this gives "?" instead of throwing.
        beast::error_code error;
        auto endpoint = socket_.remote_endpoint(error);
        peer_ = error ? std::string("?") : endpoint.address().to_string();
    }
    ~Session() { --shared_->connections; }

    void start() { readRequest(); }

  private:
    void readRequest() {
        // A Beast parser handles one message, so each request gets a new one. buffer_ is kept,
        // since it may already hold the start of the next request.
        parser_.emplace();
        parser_->header_limit(static_cast<std::uint32_t>(shared_->limits.maxHeaderBytes));
        parser_->body_limit(shared_->limits.maxBodyBytes);
        timedOut_ = false;
        armTimer();
        http::async_read(socket_, buffer_, *parser_,
                         [self = shared_from_this()](beast::error_code error, std::size_t) {
                             self->onRead(error);
                         });
    }

    void armTimer() {
        timer_.expires_after(shared_->limits.requestTimeout);
        // Cancelling or re-arming the timer ends this wait with an error, and the handler then
        // does nothing. On expiry the cancelled socket operation completes with an error, which
        // brings control to onRead or onWritten.
        timer_.async_wait([self = shared_from_this()](beast::error_code error) {
            if (!error) {
                self->timedOut_ = true;
                beast::error_code ignored;
                self->socket_.cancel(ignored);
            }
        });
    }

    void onRead(beast::error_code error) {
        timer_.cancel();
        // Tested before the error itself: a timeout arrives as a cancelled read, which would
        // otherwise be answered as a malformed request.
        if (timedOut_) {
            // Only a request begun and not finished is told; an idle connection just closes.
            if (parser_->got_some() || buffer_.size() > 0) {
                refuse(408, "request not complete in time");
            } else {
                close();
            }
            return;
        }
        if (error == http::error::end_of_stream || error == asio::error::connection_reset ||
            error == asio::error::eof) {
            close();
            return;
        }
        if (error == http::error::body_limit) {
            refuse(413, "body over " + std::to_string(shared_->limits.maxBodyBytes) + " bytes");
            return;
        }
        if (error == http::error::header_limit) {
            refuse(431, "header block over " + std::to_string(shared_->limits.maxHeaderBytes) +
                            " bytes");
            return;
        }
        if (error) {
            if (parser_->got_some() || buffer_.size() > 0) {
                refuse(400, "malformed request: " + error.message());
            } else {
                close();
            }
            return;
        }
        auto request = std::make_shared<HttpRequest>(parser_->release());
        // Handling on the pool keeps a slow request from holding up an I/O thread. No timer runs
        // meanwhile, so the time limit covers reading and writing but not the router's work. peer_
        // is set only in the constructor, so the worker can read it without a lock.
        asio::post(shared_->workers, [self = shared_from_this(), request] {
            auto reply =
                std::make_shared<Reply>(self->shared_->router.handle(*request, self->peer_));
            // Back to the strand, since socket_ and timer_ must not be used from two threads at
            // once.
            asio::post(self->socket_.get_executor(), [self, reply] { self->write(reply); });
        });
    }

    // The reason goes to the log only; the client gets the standard phrase of the status.
    void refuse(int status, const std::string& reason) {
        logLine("refused " + std::to_string(status) + " from " + peer_ + ": " + reason);
        auto reply = std::make_shared<Reply>(Router::plain(
            status, std::string(http::obsolete_reason(static_cast<http::status>(status))), 11,
            false));
        write(reply);
    }

    void write(const std::shared_ptr<Reply>& reply) {
        armTimer();
        std::visit(
            [&](auto& message) {
                // async_write only refers to the message, so the handler holds `reply` until the
                // write is over.
                http::async_write(
                    socket_, message,
                    [self = shared_from_this(), reply](beast::error_code error, std::size_t) {
                        self->onWritten(error, *reply);
                    });
            },
            *reply);
    }

    void onWritten(beast::error_code error, const Reply& reply) {
        timer_.cancel();
        bool keepAlive =
            std::visit([](const auto& message) { return message.keep_alive(); }, reply);
        // After a 408 timedOut_ is still true, because only readRequest resets it, so the
        // connection closes here.
        if (error || timedOut_ || !keepAlive) {
            close();
            return;
        }
        readRequest();
    }

    void close() {
        beast::error_code ignored;
        socket_.shutdown(tcp::socket::shutdown_send, ignored);
        socket_.close(ignored);
    }

    tcp::socket socket_;
    asio::steady_timer timer_;
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
    HttpServer::Shared* shared_;
    std::string peer_;
    bool timedOut_ = false;
};

// Keeps one accept pending: the handler calls this again, directly or after the pause, unless the
// accept was aborted.
void acceptNext(HttpServer::Shared* shared) {
    shared->acceptor->async_accept(
        asio::make_strand(shared->io), [shared](beast::error_code error, tcp::socket socket) {
            if (error == asio::error::operation_aborted) {
                return;
            }
            if (error) {
                // Out of descriptors, most likely: wait a little rather than spin.
                static std::atomic<bool> said{false};
                if (!said.exchange(true)) {
                    logLine("cannot accept a connection: " + error.message());
                }
                auto pause = std::make_shared<asio::steady_timer>(shared->io);
                pause->expires_after(std::chrono::milliseconds(100));
                pause->async_wait([shared, pause](beast::error_code) { acceptNext(shared); });
                return;
            }
            // Only this chain raises the count, one accept at a time, so the test and the
            // increment cannot overshoot the limit together; sessions ending meanwhile only lower
            // it.
            if (shared->connections.load() >= shared->limits.maxConnections) {
                beast::error_code ignored;
                socket.close(ignored);
            } else {
                // Counted before the session exists, because its destructor takes one off.
                ++shared->connections;
                std::make_shared<Session>(std::move(socket), shared)->start();
            }
            acceptNext(shared);
        });
}

}  // namespace

HttpServer::HttpServer(Router& router, ServerLimits limits, int ioThreads, int workerThreads)
    : shared_(std::make_unique<Shared>(router, limits, std::max(1, workerThreads))),
      ioThreads_(std::max(1, ioThreads)) {
    // Each connection is a descriptor: allow as many as the system lets this process.
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        setrlimit(RLIMIT_NOFILE, &files);
    }
}

HttpServer::~HttpServer() {
    // Lets requests already handed to the workers finish while the io_context they post to still
    // exists. Destroying Shared then drops the handlers left over, and the sessions with them.
    shared_->workers.join();
    shared_.reset();
}

unsigned short HttpServer::listen(const std::string& host, unsigned short port) {
    beast::error_code error;
    auto address = asio::ip::make_address(host, error);
    if (error) {
        throw std::runtime_error("not an IP address to listen on: " + host);
    }
    tcp::endpoint endpoint(address, port);
    auto& acceptor = shared_->acceptor.emplace(shared_->io);
    acceptor.open(endpoint.protocol(), error);
    // Each step runs only if those before it worked, so `error` keeps the first failure for the
    // message. The address option must be set before bind to have an effect.
    if (!error) {
        acceptor.set_option(asio::socket_base::reuse_address(true), error);
    }
    if (!error) {
        acceptor.bind(endpoint, error);
    }
    if (!error) {
        acceptor.listen(asio::socket_base::max_listen_connections, error);
    }
    if (error) {
        throw std::runtime_error("cannot listen on " + host + ":" + std::to_string(port) + ": " +
                                 error.message());
    }
    return acceptor.local_endpoint().port();
}

void HttpServer::run() {
    asio::signal_set signals(shared_->io, SIGINT, SIGTERM);
    signals.async_wait([this](beast::error_code, int) {
        logLine("stopping");
        // Makes every io.run() return without waiting for open connections.
        shared_->io.stop();
    });
    acceptNext(shared_.get());
    std::vector<std::thread> threads;
    // Starts at 1 because the calling thread serves too: with ioThreads_ 4, three threads are
    // added.
    for (int i = 1; i < ioThreads_; ++i) {
        threads.emplace_back([this] { shared_->io.run(); });
    }
    shared_->io.run();
    for (auto& thread : threads) {
        thread.join();
    }
}

}  // namespace velmora_server
