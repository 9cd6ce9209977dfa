/*
 * Turns one parsed HTTP request into one complete reply. handle picks the branch by path: the form
 * paths first, then the admin page, then the static site. A post passes the origin, the content
 * type, the field rules and the rate limit, in that order, before the store sees it; the first
 * check that fails ends it through refuse. Requests on several threads share the limiter and the
 * store, while the configuration stays as it was at construction.
 */
#include "server/router.h"

#include <boost/beast/core/string.hpp>

#include "server/admin_page.h"
#include "server/admin_token.h"
#include "server/log.h"

namespace velmora_server {

namespace {

constexpr std::size_t kAdminPageRecords = 500;

std::string_view plainView(boost::beast::string_view text) {
    return {text.data(), text.size()};
}

// "/admin?x=1" gives "/admin"; without a '?' the whole target is kept. The view points into the
// request and must not outlive it.
std::string_view pathOf(boost::beast::string_view target) {
    return plainView(target).substr(0, plainView(target).find('?'));
}

std::string header(const HttpRequest& request, http::field name) {
    auto found = request.find(name);
    return found == request.end() ? std::string() : std::string(found->value());
}

// Compares the media type alone, in any letter case. "application/x-www-form-urlencoded ;
// charset=UTF-8" is cut at the semicolon, loses the space left at its end and matches. A missing
// header arrives as an empty string and does not match.
bool isFormContentType(const std::string& value) {
    std::string_view type = std::string_view(value).substr(0, value.find(';'));
    while (!type.empty() && type.back() == ' ') {
        type.remove_suffix(1);
    }
    return boost::beast::iequals(boost::beast::string_view(type.data(), type.size()),
                                 "application/x-www-form-urlencoded");
}

// The whole-origin parts of the Host the browser used.
bool isOwnOrigin(const std::string& origin, const std::string& host) {
    return !host.empty() && (origin == "http://" + host || origin == "https://" + host);
}

void addIsolation(http::fields& fields) {
    // The app's threads share memory: the page must be cross-origin isolated.
    fields.set("Cross-Origin-Opener-Policy", "same-origin");
    fields.set("Cross-Origin-Embedder-Policy", "require-corp");
    fields.set("Cross-Origin-Resource-Policy", "same-origin");
}

}  // namespace

// config_ is declared before limiter_ and so is filled first. The limiter has to read the member,
// as the parameter has been moved from by then.
Router::Router(RouterConfig config, Store& store)
    : config_(std::move(config)),
      store_(store),
      limiter_(config_.postsPerMinute, std::chrono::minutes(1)) {
    if (config_.site) {
        site_.emplace(*config_.site);
    }
}

TextReply Router::plain(int status, const std::string& text, unsigned version, bool keepAlive) {
    TextReply reply{static_cast<http::status>(status), version};
    reply.set(http::field::server, "velmora-server");
    reply.set(http::field::content_type, "text/plain; charset=utf-8");
    reply.set(http::field::cache_control, "no-store");
    reply.set("X-Content-Type-Options", "nosniff");
    reply.body() = text + "\n";
    reply.keep_alive(keepAlive);
    reply.prepare_payload();
    return reply;
}

// Behind a proxy the text after the last comma counts, because a proxy appends the address it saw
// and earlier entries may come from the client: "a, b" gives "b". A missing or blank header falls
// back to the peer's address.
std::string Router::clientAddress(const HttpRequest& request, const std::string& peer) const {
    if (!config_.behindProxy) {
        return peer;
    }
    auto found = request.find("X-Forwarded-For");
    std::string forwarded = found == request.end() ? std::string() : std::string(found->value());
    auto comma = forwarded.rfind(',');
    std::string last = comma == std::string::npos ? forwarded : forwarded.substr(comma + 1);
    auto first = last.find_first_not_of(' ');
    return first == std::string::npos ? peer : last.substr(first);
}

TextReply Router::refuse(const HttpRequest& request, int status, const std::string& reason,
                         const std::string& client) {
    // The path is logged without its query, and the reason stays in the log: for a 429 the client
    // reads "Too Many Requests" while the log says "over the rate".
    logLine("refused " + std::to_string(status) + " " + std::string(request.method_string()) + " " +
            std::string(pathOf(request.target())) + " from " + client + ": " + reason);
    TextReply reply =
        plain(status, http::obsolete_reason(static_cast<http::status>(status)).to_string(),
              request.version(), request.keep_alive());
    return reply;
}

bool Router::originAllowed(const HttpRequest& request) const {
    auto found = request.find(http::field::origin);
    if (found == request.end()) {
        return true;
    }
    std::string origin(found->value());
    if (isOwnOrigin(origin, header(request, http::field::host))) {
        return true;
    }
    for (const auto& allowed : config_.origins) {
        if (origin == allowed) {
            return true;
        }
    }
    return false;
}

// Echoes whatever Origin the request has, so call it only after originAllowed has said yes. Vary
// keeps a cache from giving a reply made for one origin to another.
void Router::addCors(const HttpRequest& request, TextReply& reply) const {
    auto found = request.find(http::field::origin);
    if (found != request.end()) {
        reply.set(http::field::access_control_allow_origin, found->value());
        reply.set(http::field::vary, "Origin");
    }
}

Reply Router::handle(const HttpRequest& request, const std::string& peerAddress) {
    std::string client = clientAddress(request, peerAddress);
    std::string_view path = pathOf(request.target());
    // Form paths and "/admin" are matched before the site, so a site file at one of these paths is
    // not reached.
    if (auto kind = formKindForPath(path)) {
        if (request.method() == http::verb::post) {
            return post(*kind, request, client);
        }
        if (request.method() == http::verb::options) {
            return preflight(request, client);
        }
        TextReply reply = refuse(request, 405, "method not allowed", client);
        reply.set(http::field::allow, "POST, OPTIONS");
        return reply;
    }
    if (path == "/admin") {
        return admin(request, client);
    }
    if (site_) {
        if (request.method() == http::verb::get || request.method() == http::verb::head) {
            return siteFile(request);
        }
        TextReply reply = refuse(request, 405, "method not allowed", client);
        reply.set(http::field::allow, "GET, HEAD");
        return reply;
    }
    return plain(404, "Not Found", request.version(), request.keep_alive());
}

// The user id is part of the limiter's key, so the body is checked first and a malformed post does
// not use up the rate. A post is counted before it is saved, so one that ends in a 503 has still
// used its share.
Reply Router::post(FormKind kind, const HttpRequest& request, const std::string& client) {
    if (!originAllowed(request)) {
        return refuse(request, 403, "origin not allowed", client);
    }
    if (!isFormContentType(header(request, http::field::content_type))) {
        return refuse(request, 415, "not a form body", client);
    }
    auto checked = checkPost(kind, request.body(), config_.rules);
    if (auto* refusal = std::get_if<Refusal>(&checked)) {
        TextReply reply = refuse(request, refusal->status, refusal->reason, client);
        addCors(request, reply);
        return reply;
    }
    const Submission& submission = std::get<Submission>(checked);
    if (!limiter_.allow(client + "|" + submission.userId)) {
        TextReply reply = refuse(request, 429, "over the rate", client);
        // As long as the limiter's window, so a client that waits this out starts a new one.
        reply.set(http::field::retry_after, "60");
        addCors(request, reply);
        return reply;
    }
    try {
        store_.save(submission, utcNow());
    } catch (const StoreError& error) {
        TextReply reply = refuse(request, 503, error.what(), client);
        addCors(request, reply);
        return reply;
    }
    // Reached only once save has returned without an error, so "ok" is not sent for a post the
    // store failed to take.
    TextReply reply = plain(200, "ok", request.version(), request.keep_alive());
    addCors(request, reply);
    return reply;
}

// Answers the question a browser asks before some cross-origin posts. Unlike a post it needs an
// Origin, since the reply has to name one. The browser may reuse the answer for up to 600 seconds.
Reply Router::preflight(const HttpRequest& request, const std::string& client) {
    if (!originAllowed(request) || request.find(http::field::origin) == request.end()) {
        return refuse(request, 403, "preflight from an origin not allowed", client);
    }
    TextReply reply{http::status::no_content, request.version()};
    reply.set(http::field::server, "velmora-server");
    addCors(request, reply);
    reply.set(http::field::access_control_allow_methods, "POST");
    reply.set(http::field::access_control_allow_headers, "Content-Type");
    reply.set(http::field::access_control_max_age, "600");
    reply.keep_alive(request.keep_alive());
    reply.prepare_payload();
    return reply;
}

Reply Router::admin(const HttpRequest& request, const std::string& client) {
    // Without a configured token the page looks like an unknown path, and no token is read.
    if (!config_.adminToken) {
        return plain(404, "Not Found", request.version(), request.keep_alive());
    }
    if (request.method() != http::verb::get && request.method() != http::verb::head) {
        TextReply reply = refuse(request, 405, "method not allowed", client);
        reply.set(http::field::allow, "GET, HEAD");
        return reply;
    }
    auto given = tokenFromAuthorization(header(request, http::field::authorization));
    if (!given || !sameToken(*config_.adminToken, *given)) {
        TextReply reply =
            refuse(request, 401, given ? "wrong admin token" : "no admin token", client);
        // Makes a browser ask for credentials and send the request again with them.
        reply.set(http::field::www_authenticate,
                  "Basic realm=\"velmora admin\", charset=\"UTF-8\"");
        return reply;
    }
    TextReply reply{http::status::ok, request.version()};
    try {
        reply.body() = adminPage(store_.records("", kAdminPageRecords), kAdminPageRecords);
    } catch (const StoreError& error) {
        return refuse(request, 503, error.what(), client);
    }
    reply.set(http::field::server, "velmora-server");
    reply.set(http::field::content_type, "text/html; charset=utf-8");
    reply.set(http::field::cache_control, "no-store");
    reply.set("X-Content-Type-Options", "nosniff");
    // The page may use inline styles and load nothing else, scripts included.
    reply.set("Content-Security-Policy", "default-src 'none'; style-src 'unsafe-inline'");
    reply.set("X-Frame-Options", "DENY");
    reply.set("Referrer-Policy", "no-referrer");
    reply.keep_alive(request.keep_alive());
    reply.prepare_payload();
    // Cleared after prepare_payload, so Content-Length still gives the size a GET would have.
    if (request.method() == http::verb::head) {
        reply.body().clear();
    }
    return reply;
}

Reply Router::siteFile(const HttpRequest& request) {
    std::string encodings = header(request, http::field::accept_encoding);
    bool gzip = encodings.find("gzip") != std::string::npos;
    auto file = site_->find(plainView(request.target()), gzip);
    if (!file) {
        TextReply reply = plain(404, "Not Found", request.version(), request.keep_alive());
        addIsolation(reply.base());
        return reply;
    }
    http::file_body::value_type body;
    boost::beast::error_code error;
    // Opened before any header is filled in, so a file that cannot be opened, though find named
    // it, still becomes a plain 404.
    body.open(file->path.c_str(), boost::beast::file_mode::scan, error);
    if (error) {
        TextReply reply = plain(404, "Not Found", request.version(), request.keep_alive());
        addIsolation(reply.base());
        return reply;
    }
    // Generic because HEAD answers with a text body and GET with a file body, and both need the
    // same headers.
    auto fill = [&](auto& reply) {
        reply.set(http::field::server, "velmora-server");
        reply.set(http::field::content_type, file->contentType);
        reply.set(http::field::cache_control,
                  file->immutable ? "public, max-age=31536000, immutable" : "no-cache");
        reply.set(http::field::vary, "Accept-Encoding");
        if (file->gzip) {
            reply.set(http::field::content_encoding, "gzip");
        }
        addIsolation(reply.base());
        reply.keep_alive(request.keep_alive());
    };
    if (request.method() == http::verb::head) {
        TextReply reply{http::status::ok, request.version()};
        fill(reply);
        // Nothing is put in the body of a HEAD reply, so its length is taken from the opened file.
        reply.content_length(body.size());
        return reply;
    }
    FileReply reply{http::status::ok, request.version()};
    fill(reply);
    reply.body() = std::move(body);
    reply.prepare_payload();
    return reply;
}

}  // namespace velmora_server
