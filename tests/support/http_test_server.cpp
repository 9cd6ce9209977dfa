/*
 * Serves HTTP on the loopback address from a single background thread. The constructor listens and
 * starts serve(), which takes connections one after another, parses each with readRequest, records
 * the complete ones and replies by mode. The test's thread and the server's share requests_ and
 * stopping_ under mutex_, with arrived_ waking waitForRequests, while held_ belongs to the
 * server's thread until stop() has joined it. The free functions at the end find an unused port
 * and decode form bodies.
 */
#include "support/http_test_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <strings.h>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <stdexcept>

namespace {

using Clock = std::chrono::steady_clock;

std::string replyFor(HttpTestServer::Mode mode) {
    switch (mode) {
        case HttpTestServer::Mode::Error:
            return "HTTP/1.1 503 Service Unavailable\r\nContent-Type: text/plain\r\n"
                   "Content-Length: 4\r\nConnection: close\r\n\r\nbusy";
        case HttpTestServer::Mode::Huge:
            // 209715200 is 200 * 1024 * 1024. This is the head alone; serve() sends the part of
            // the body that goes out.
            return "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 209715200\r\n"
                   "Connection: close\r\n\r\n";
        case HttpTestServer::Mode::Garbage: {
            static const char kGarbage[] = "\x16\x03\x01 garbage, not an answer\r\n\r\n\x00\xff";
            // The text contains a zero byte, so its length comes from sizeof, less one for the
            // terminator. Built from the pointer alone, the string would end at that zero.
            return std::string(kGarbage, sizeof kGarbage - 1);
        }
        case HttpTestServer::Mode::CutShort:
            // Announces 100 bytes but carries 12, so the close that follows cuts the body off.
            return "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 100\r\n"
                   "Connection: close\r\n\r\nok, and then";
        // Serves Answer, and also Hold when the request came in incomplete, since serve() holds
        // only complete ones.
        default:
            return "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 2\r\n"
                   "Connection: close\r\n\r\nok";
    }
}

int boundSocket(int& port) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        throw std::runtime_error("socket failed");
    }
    int yes = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free port; getsockname then tells which one it was.
    addr.sin_port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        throw std::runtime_error("bind failed");
    }
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    port = ntohs(addr.sin_port);
    return fd;
}

std::string headerValue(const std::string& head, const char* name) {
    size_t n = std::char_traits<char>::length(name);
    size_t pos = 0;
    // The search begins at the first line break, which skips the request line. A name counts only
    // at the start of a line, in any letter case and with the colon right after it, so "Type" does
    // not match inside "Content-Type".
    while ((pos = head.find("\r\n", pos)) != std::string::npos) {
        pos += 2;
        if (head.size() >= pos + n + 1 && ::strncasecmp(head.c_str() + pos, name, n) == 0 &&
            head[pos + n] == ':') {
            size_t start = head.find_first_not_of(' ', pos + n + 1);
            // The head was cut before its closing blank line, so for the last header this is npos
            // and substr takes everything that is left.
            size_t end = head.find("\r\n", pos);
            return head.substr(start, end - start);
        }
    }
    return {};
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

}  // namespace

HttpTestServer::HttpTestServer(Mode mode, double lifetime) : mode_(mode) {
    // Listening before the thread starts means a client can connect as soon as the constructor
    // returns; it queues until serve() accepts it.
    listenFd_ = boundSocket(port_);
    ::listen(listenFd_, 16);
    thread_ = std::thread([this, lifetime] { serve(lifetime); });
}

HttpTestServer::~HttpTestServer() {
    stop();
}

void HttpTestServer::stop() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // The order matters: set the flag, join, then close the sockets, because the thread uses
        // listenFd_ and held_ without the lock. A second call finds nothing left to do, so the
        // destructor may follow an explicit stop().
        stopping_ = true;
    }
    if (thread_.joinable()) {
        thread_.join();
    }
    if (listenFd_ >= 0) {
        ::close(listenFd_);
        listenFd_ = -1;
    }
    for (int fd : held_) {
        ::close(fd);
    }
    held_.clear();
}

std::string HttpTestServer::baseUrl() const {
    return "http://127.0.0.1:" + std::to_string(port_);
}

std::vector<HttpTestServer::Request> HttpTestServer::requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

bool HttpTestServer::waitForRequests(size_t count, double seconds) const {
    std::unique_lock<std::mutex> lock(mutex_);
    // The count is checked before waiting and after each wake-up, as serve() also notifies for
    // requests that were not recorded. A timeout returns false.
    return arrived_.wait_for(lock, std::chrono::duration<double>(seconds),
                             [&] { return requests_.size() >= count; });
}

void HttpTestServer::serve(double lifetime) {
    auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                       std::chrono::duration<double>(lifetime));
    while (Clock::now() < deadline) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (stopping_) {
                return;
            }
        }
        pollfd p{listenFd_, POLLIN, 0};
        // The 20 ms limit brings the loop back to check stopping_ and the deadline even when
        // nobody connects.
        if (::poll(&p, 1, 20) <= 0) {
            continue;
        }
        int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) {
            continue;
        }
        Request r;
        bool complete = readRequest(fd, r);
        if (complete) {
            std::lock_guard<std::mutex> lock(mutex_);
            requests_.push_back(std::move(r));
        }
        arrived_.notify_all();
        // The descriptor stays open without an answer until stop() closes it, and the loop goes on
        // to accept other clients.
        if (complete && mode_ == Mode::Hold) {
            held_.push_back(fd);
            continue;
        }
        const std::string reply = replyFor(mode_);
        // With MSG_NOSIGNAL a client that has hung up gives an error return instead of a SIGPIPE,
        // which by default would end the test process.
        ssize_t sent = ::send(fd, reply.data(), reply.size(), MSG_NOSIGNAL);
        (void)sent;
        if (mode_ == Mode::Huge) {
            // More than any client keeps; it hangs up long before the 200 MB announced.
            const std::string block(64 * 1024, 'x');
            // At most 64 blocks of 64 KiB, 4 MiB in all; a failed send ends the loop sooner.
            for (int i = 0; i < 64 && ::send(fd, block.data(), block.size(), MSG_NOSIGNAL) > 0;
                 ++i) {
            }
        }
        ::close(fd);
    }
}

bool HttpTestServer::readRequest(int fd, Request& out) {
    // Limits a silent client to five seconds. stopping_ is not checked in here, so stop() may have
    // to wait that long for a read in progress.
    auto deadline = Clock::now() + std::chrono::seconds(5);
    std::string data;
    size_t headEnd = std::string::npos;
    size_t needed = 0;
    char buf[4096];
    while (Clock::now() < deadline) {
        if (headEnd == std::string::npos) {
            headEnd = data.find("\r\n\r\n");
            if (headEnd != std::string::npos) {
                std::string head = data.substr(0, headEnd);
                size_t sp1 = head.find(' ');
                size_t sp2 = head.find(' ', sp1 + 1);
                out.method = head.substr(0, sp1);
                out.path = head.substr(sp1 + 1, sp2 - sp1 - 1);
                out.contentType = headerValue(head, "Content-Type");
                // Without a Content-Length the value is empty and strtoul gives 0, so the request
                // is complete once its head is.
                needed = std::strtoul(headerValue(head, "Content-Length").c_str(), nullptr, 10);
            }
        }
        // The 4 is the blank line's "\r\n\r\n". With headEnd at 100 and a body of 7 bytes, the
        // request is complete at 111 bytes, and anything beyond is ignored.
        if (headEnd != std::string::npos && data.size() >= headEnd + 4 + needed) {
            out.body = data.substr(headEnd + 4, needed);
            return true;
        }
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 20) <= 0) {
            continue;
        }
        ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0) {
            return false;
        }
        data.append(buf, size_t(n));
    }
    return false;
}

int unusedLocalPort() {
    int port = 0;
    int fd = boundSocket(port);
    ::close(fd);
    return port;
}

std::string formDecode(const std::string& encoded) {
    std::string out;
    for (size_t i = 0; i < encoded.size(); ++i) {
        char c = encoded[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < encoded.size() && hexDigit(encoded[i + 1]) >= 0 &&
                   hexDigit(encoded[i + 2]) >= 0) {
            // "%41" gives 4 * 16 + 1 = 65, the letter A. A percent sign without two hex digits
            // after it falls through to the last branch and is kept as it stands.
            out += char(hexDigit(encoded[i + 1]) * 16 + hexDigit(encoded[i + 2]));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

std::vector<std::pair<std::string, std::string>> formFields(const std::string& body) {
    std::vector<std::pair<std::string, std::string>> fields;
    size_t start = 0;
    // With <= the piece after a final "&" counts too: "a=1&" gives the field a and then one with
    // an empty name. An empty body likewise gives one empty field.
    while (start <= body.size()) {
        size_t end = body.find('&', start);
        if (end == std::string::npos) {
            end = body.size();
        }
        std::string piece = body.substr(start, end - start);
        size_t eq = piece.find('=');
        if (eq == std::string::npos) {
            fields.emplace_back(formDecode(piece), std::string());
        } else {
            // Splitting comes before decoding, so an encoded "=" or "&" stays inside its value.
            // Only the first "=" splits: "a=b=c" gives a and "b=c".
            fields.emplace_back(formDecode(piece.substr(0, eq)), formDecode(piece.substr(eq + 1)));
        }
        start = end + 1;
    }
    return fields;
}
