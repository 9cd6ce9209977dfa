/*
 * Decides which form a post belongs to and whether its body is acceptable. checkPost parses the
 * body with parseForm, checks the set of fields and then their values, and returns either a
 * Submission or the Refusal for the first rule broken. The functions keep no state and store
 * nothing.
 */
#include "server/post_rules.h"

#include <algorithm>
#include <map>

#include "server/form.h"
#include "server/utf8.h"

namespace velmora_server {

const char* formKindName(FormKind kind) {
    switch (kind) {
        case FormKind::Comment:
            return "comment";
        case FormKind::AccountUpdate:
            return "update";
        case FormKind::AccountDeletion:
            return "deletion";
    }
    // Reached only for a value outside the enumeration.
    return "";
}

std::optional<FormKind> formKindFromName(std::string_view name) {
    // The reverse of formKindName, found by trying each kind, so the two cannot disagree. A new
    // kind must be added to this list as well, or its name is not recognised.
    for (FormKind kind : {FormKind::Comment, FormKind::AccountUpdate, FormKind::AccountDeletion}) {
        if (name == formKindName(kind)) {
            return kind;
        }
    }
    return std::nullopt;
}

std::optional<FormKind> formKindForPath(std::string_view path) {
    if (path == "/app/addComment.php") {
        return FormKind::Comment;
    }
    if (path == "/app/accountUpdate.php") {
        return FormKind::AccountUpdate;
    }
    if (path == "/app/delAccount.php") {
        return FormKind::AccountDeletion;
    }
    return std::nullopt;
}

// The order matters: once unknown, repeated and missing fields are refused, each lookup in byName
// below finds exactly one value that the client sent.
std::variant<Submission, Refusal> checkPost(FormKind kind, std::string_view body,
                                            const PostRules& rules) {
    auto fields = parseForm(body);
    if (!fields) {
        return Refusal{400, "malformed form body"};
    }
    bool wantsComment = kind != FormKind::AccountDeletion;
    std::map<std::string, std::string, std::less<>> byName;
    for (auto& field : *fields) {
        // A deletion has no comment, so sending one counts as an unexpected field.
        bool known = field.name == "packge" || field.name == "userid" ||
                     (wantsComment && field.name == "comment");
        if (!known) {
            return Refusal{400, "unexpected field"};
        }
        // emplace does not replace an existing entry, so "userid=1&userid=2" is refused rather
        // than one value winning. Only known names get this far, so the message repeats no text of
        // the client's choosing.
        if (!byName.emplace(field.name, std::move(field.value)).second) {
            return Refusal{400, "duplicate field " + field.name};
        }
    }
    for (const char* name : {"packge", "userid", "comment"}) {
        if ((wantsComment || std::string_view(name) != "comment") && !byName.count(name)) {
            return Refusal{400, std::string("missing field ") + name};
        }
    }
    if (byName["packge"] != rules.packageId) {
        return Refusal{400, "wrong package id"};
    }
    const std::string& userId = byName["userid"];
    // The size limit applies to the text, so leading zeros count as digits.
    bool digits =
        !userId.empty() && userId.size() <= rules.maxUserIdDigits &&
        std::all_of(userId.begin(), userId.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!digits) {
        return Refusal{400, "bad user id"};
    }
    Submission submission{kind, userId, {}};
    if (wantsComment) {
        std::string& comment = byName["comment"];
        // No value means invalid UTF-8, which is not the same as a length of 0. The limit below
        // applies to this count, not to the bytes.
        auto characters = utf8Length(comment);
        if (!characters) {
            return Refusal{400, "comment is not UTF-8"};
        }
        if (*characters == 0) {
            return Refusal{400, "empty comment"};
        }
        if (*characters > rules.maxCommentCharacters) {
            return Refusal{400, "comment longer than " +
                                    std::to_string(rules.maxCommentCharacters) + " characters"};
        }
        submission.comment = std::move(comment);
    }
    return submission;
}

}  // namespace velmora_server
