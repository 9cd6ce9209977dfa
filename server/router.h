#pragma once

#include <boost/beast/http.hpp>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "server/post_rules.h"
#include "server/rate_limiter.h"
#include "server/static_site.h"
#include "server/store.h"

namespace velmora_server {

namespace http = boost::beast::http;

using HttpRequest = http::request<http::string_body>;
using TextReply = http::response<http::string_body>;
using FileReply = http::response<http::file_body>;
using Reply = std::variant<TextReply, FileReply>;

struct RouterConfig {
    PostRules rules;
    // Origins allowed besides the server's own ("https://school.example").
    std::vector<std::string> origins;
    // The admin page is there only with a token.
    std::optional<std::string> adminToken;
    std::optional<std::filesystem::path> site;
    // The client's address is the last one a reverse proxy put in X-Forwarded-For.
    bool behindProxy = false;
    // Posts a client (address and user id) may make in a minute; 0 for no limit.
    int postsPerMinute = 10;
};

// What the server answers to one whole request. Safe to call from several
// threads at once; posts block until their transaction is committed.
class Router {
  public:
    // `store` is borrowed: it outlives the router.
    Router(RouterConfig config, Store& store);

    Reply handle(const HttpRequest& request, const std::string& peerAddress);

    // A reply with a short text body, and the log line for a refusal.
    static TextReply plain(int status, const std::string& text, unsigned version, bool keepAlive);

  private:
    Reply post(FormKind kind, const HttpRequest& request, const std::string& client);
    Reply preflight(const HttpRequest& request, const std::string& client);
    Reply admin(const HttpRequest& request, const std::string& client);
    Reply siteFile(const HttpRequest& request);
    TextReply refuse(const HttpRequest& request, int status, const std::string& reason,
                     const std::string& client);
    // The Origin header is the server's own or one allowed; true without one.
    bool originAllowed(const HttpRequest& request) const;
    void addCors(const HttpRequest& request, TextReply& reply) const;
    std::string clientAddress(const HttpRequest& request, const std::string& peer) const;

    const RouterConfig config_;
    Store& store_;
    RateLimiter limiter_;
    std::optional<StaticSite> site_;
};

}  // namespace velmora_server
