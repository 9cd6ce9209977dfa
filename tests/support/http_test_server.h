#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// A tiny HTTP/1.1 server on 127.0.0.1, on a port the system picks, for the
// tests of the HTTP client and the forms. It records every request; in Answer
// mode it replies "200 ok" and closes, in Error mode "503 Service Unavailable",
// in Hold mode it reads the request and never answers (a server that hangs);
// Huge answers 200 with a 200 MB body, Garbage with bytes that are not HTTP,
// CutShort with less body than it announced. It stops by itself
// after `lifetime` seconds so a failed test cannot leave it running.
class HttpTestServer {
  public:
    enum class Mode { Answer, Error, Hold, Huge, Garbage, CutShort };

    struct Request {
        std::string method;
        std::string path;
        std::string contentType;
        std::string body;
    };

    explicit HttpTestServer(Mode mode = Mode::Answer, double lifetime = 60);
    ~HttpTestServer();
    HttpTestServer(const HttpTestServer&) = delete;
    HttpTestServer& operator=(const HttpTestServer&) = delete;

    int port() const { return port_; }
    // "http://127.0.0.1:PORT"
    std::string baseUrl() const;
    std::vector<Request> requests() const;
    // Real-time bounded wait until at least `count` requests arrived.
    bool waitForRequests(size_t count, double seconds) const;
    void stop();

  private:
    void serve(double lifetime);
    bool readRequest(int fd, Request& out);

    Mode mode_;
    int listenFd_ = -1;
    int port_ = 0;
    mutable std::mutex mutex_;
    mutable std::condition_variable arrived_;
    std::vector<Request> requests_;
    std::vector<int> held_;
    bool stopping_ = false;
    std::thread thread_;
};

// A port on 127.0.0.1 that nothing listens on (bound, then closed).
int unusedLocalPort();

// Decodes one application/x-www-form-urlencoded value ("+" is a space).
std::string formDecode(const std::string& encoded);
// The fields of a form body, in order, names and values decoded.
std::vector<std::pair<std::string, std::string>> formFields(const std::string& body);
