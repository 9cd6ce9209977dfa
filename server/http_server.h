#pragma once

// Before Asio, whose awaitable.hpp uses std::exchange without it.
#include <utility>

#include <atomic>
#include <boost/asio.hpp>
#include <chrono>
#include <memory>
#include <string>

#include "server/router.h"

namespace velmora_server {

struct ServerLimits {
    // The whole of one request (its headers and body) must arrive within this;
    // so must the next one on a kept-alive connection. A slow client is cut off.
    std::chrono::milliseconds requestTimeout{10000};
    std::size_t maxHeaderBytes = 16 * 1024;
    std::size_t maxBodyBytes = 8 * 1024;
    // Connections open at once; more are closed as they come.
    std::size_t maxConnections = 10000;
};

// The network side: connections read on `ioThreads` threads; each whole
// request is answered by the router on a worker thread (posts wait there for
// their commit), the reply written back on the connection's own strand.
class HttpServer {
  public:
    // `router` is borrowed and outlives the server.
    HttpServer(Router& router, ServerLimits limits, int ioThreads, int workerThreads);
    ~HttpServer();

    // Binds and listens; throws std::runtime_error with one line on failure.
    // Returns the port bound (useful with port 0).
    unsigned short listen(const std::string& host, unsigned short port);
    // Serves until SIGINT or SIGTERM.
    void run();

    struct Shared;

  private:
    std::unique_ptr<Shared> shared_;
    int ioThreads_;
};

}  // namespace velmora_server
