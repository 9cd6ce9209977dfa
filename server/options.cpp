/*
 * Turns the command line into one of three results: options to serve, options for an admin
 * command, or a wish for help. parseCommandLine walks the arguments once and hands values with a
 * format of their own to number, parseListen, origin or since. Every failure found here is thrown
 * as a UsageError that names the option or command concerned. Whether files, folders or addresses
 * exist is left to the code that uses them.
 */
#include "server/options.h"

#include <charconv>
#include <regex>

namespace velmora_server {

// Nothing ties this text to the parser: an option added to parseCommandLine must be added here by
// hand. The declaration in options.h gives the constant external linkage, which main.cpp needs to
// print it.
const char* const kUsage =
    "usage: velmora-server [--listen HOST:PORT] [--db FILE|postgresql://...] [--site DIR]\n"
    "                      [--origin URL]... [--admin-token-file FILE] [--package ID]\n"
    "                      [--rate POSTS_PER_MINUTE] [--timeout SECONDS] [--threads N]\n"
    "                      [--workers N] [--sync normal|full] [--db-connections N]\n"
    "                      [--max-connections N] [--behind-proxy]\n"
    "       velmora-server admin list|export [--db FILE|postgresql://...] [--since DATE]\n"
    "                      [--format csv|json]\n";

namespace {

// The whole text must be the number: "12x" stops early, "" has no digits, and a value too large
// for long long sets an error, so all three are refused. from_chars skips no blanks and takes no
// "+". The range check is also what lets callers cast the result to a narrower type without loss.
long long number(const std::string& option, const std::string& text, long long least,
                 long long most) {
    long long value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < least || value > most) {
        throw UsageError(option + " wants a whole number from " + std::to_string(least) + " to " +
                         std::to_string(most) + ", not \"" + text + "\"");
    }
    return value;
}

void parseListen(const std::string& text, ServeOptions& options) {
    // The last colon, since an IPv6 host has colons of its own: "[::1]:8090" splits into "[::1]"
    // and "8090", and the brackets then come off. ":8090" is refused for its missing host.
    auto colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0) {
        throw UsageError("--listen wants HOST:PORT, not \"" + text + "\"");
    }
    std::string host = text.substr(0, colon);
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
        host = host.substr(1, host.size() - 2);
    }
    options.host = host;
    options.port =
        static_cast<unsigned short>(number("--listen", text.substr(colon + 1), 0, 65535));
}

std::string origin(const std::string& text) {
    static const std::regex shape(R"(https?://[^/\s?#]+)");
    std::string value = text;
    while (!value.empty() && value.back() == '/') {
        value.pop_back();
    }
    if (!std::regex_match(value, shape)) {
        throw UsageError("--origin wants an origin such as https://school.example, not \"" + text +
                         "\"");
    }
    return value;
}

// "Z" is accepted only after a time, so "2027-01-31Z" is refused. The "Z" is dropped because "."
// sorts before it in a text comparison: "08:00:00.500Z" would come before "08:00:00Z", but comes
// after "08:00:00".
std::string since(const std::string& text) {
    static const std::regex shape(R"(\d{4}-\d{2}-\d{2}(T\d{2}:\d{2}(:\d{2}(\.\d{1,3})?)?Z?)?)");
    if (!std::regex_match(text, shape)) {
        throw UsageError("--since wants a date, 2027-01-31 or 2027-01-31T08:00:00Z, not \"" + text +
                         "\"");
    }
    // Stored times end in "Z"; a bare prefix compares right without it.
    return text.back() == 'Z' ? text.substr(0, text.size() - 1) : text;
}

}  // namespace

Command parseCommandLine(const std::vector<std::string>& arguments) {
    std::size_t i = 0;
    // Moves the shared index onto the value, so the loop's own ++i goes on to the next option.
    // `option` may refer into `arguments`, which never changes, so it stays valid after the step.
    auto value = [&](const std::string& option) -> std::string {
        if (i + 1 >= arguments.size()) {
            throw UsageError(option + " wants a value");
        }
        return arguments[++i];
    };
    // "admin" counts only as the first argument; later on it is an unknown option, unless it is
    // the value of one.
    if (!arguments.empty() && arguments[0] == "admin") {
        AdminOptions admin;
        if (arguments.size() < 2 || (arguments[1] != "list" && arguments[1] != "export")) {
            throw UsageError("admin wants list or export");
        }
        admin.action = arguments[1];
        for (i = 2; i < arguments.size(); ++i) {
            const std::string& option = arguments[i];
            if (option == "--db") {
                admin.db = value(option);
            } else if (option == "--since") {
                admin.since = since(value(option));
            } else if (option == "--format") {
                admin.format = value(option);
                if (admin.format != "csv" && admin.format != "json") {
                    throw UsageError("--format wants csv or json, not \"" + admin.format + "\"");
                }
            } else {
                throw UsageError("unknown admin option \"" + option + "\"");
            }
        }
        return admin;
    }
    ServeOptions serve;
    for (i = 0; i < arguments.size(); ++i) {
        const std::string& option = arguments[i];
        if (option == "--help" || option == "-h") {
            // Returns at once: what follows is not looked at, but a mistake before it has already
            // thrown.
            return HelpWanted{};
        } else if (option == "--listen") {
            parseListen(value(option), serve);
        } else if (option == "--db") {
            serve.db = value(option);
        } else if (option == "--site") {
            serve.site = value(option);
        } else if (option == "--origin") {
            // Adds to a list, so --origin may be repeated; for the other options that take a value
            // the last one wins.
            serve.origins.push_back(origin(value(option)));
        } else if (option == "--admin-token-file") {
            serve.adminTokenFile = value(option);
        } else if (option == "--package") {
            serve.packageId = value(option);
        } else if (option == "--rate") {
            serve.postsPerMinute = static_cast<int>(number(option, value(option), 0, 1000000));
        } else if (option == "--timeout") {
            serve.timeoutSeconds = static_cast<int>(number(option, value(option), 1, 3600));
        } else if (option == "--threads") {
            // The least value is 1, which leaves 0 in ServeOptions to mean that no number was
            // given. The same holds for --workers.
            serve.ioThreads = static_cast<int>(number(option, value(option), 1, 256));
        } else if (option == "--workers") {
            serve.workers = static_cast<int>(number(option, value(option), 1, 1024));
        } else if (option == "--sync") {
            std::string mode = value(option);
            if (mode != "normal" && mode != "full") {
                throw UsageError("--sync wants normal or full, not \"" + mode + "\"");
            }
            // The mode was checked above, so anything but "full" is "normal" here.
            serve.store.sync = mode == "full" ? SyncMode::Full : SyncMode::Normal;
        } else if (option == "--db-connections") {
            serve.store.connections = static_cast<int>(number(option, value(option), 1, 1000));
        } else if (option == "--max-connections") {
            serve.maxConnections =
                static_cast<std::size_t>(number(option, value(option), 1, 1000000));
        } else if (option == "--behind-proxy") {
            serve.behindProxy = true;
        } else {
            throw UsageError("unknown option \"" + option + "\"");
        }
    }
    return serve;
}

}  // namespace velmora_server
