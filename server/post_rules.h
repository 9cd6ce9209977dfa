#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace velmora_server {

enum class FormKind { Comment, AccountUpdate, AccountDeletion };

// "comment", "update", "deletion": how a kind is stored and exported.
const char* formKindName(FormKind kind);
std::optional<FormKind> formKindFromName(std::string_view name);
// The kind posted to `path` ("/app/addComment.php" …), or nothing.
std::optional<FormKind> formKindForPath(std::string_view path);

struct Submission {
    FormKind kind;
    std::string userId;
    std::string comment;  // empty for a deletion
};

// Why a post is not taken. `reason` is for the log: it never holds what was typed.
struct Refusal {
    int status;
    std::string reason;
};

struct PostRules {
    std::string packageId = "com.norvik.velmora";
    // The app's edit box takes at most this many characters.
    std::size_t maxCommentCharacters = 500;
    // The app's user id is the seconds since 1970 at its first start.
    std::size_t maxUserIdDigits = 19;
};

// The body of a post to a form's path, checked field by field.
std::variant<Submission, Refusal> checkPost(FormKind kind, std::string_view body,
                                            const PostRules& rules);

}  // namespace velmora_server
