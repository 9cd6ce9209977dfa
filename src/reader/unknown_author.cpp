/*
 * Supplies the text shown in place of a missing author or introduction.
 */
#include "reader/unknown_author.h"

#include "platform/platform.h"
#include "platform/system/text_store.h"

using namespace stage;

std::string shownAuthor(const std::string& author) {
    return author.empty() ? Platform::get().texts().valueForKey("author_unknown") : author;
}

std::string shownAuthorIntro(const std::string& author, const std::string& intro) {
    // An introduction without a name is kept; a named author's empty one stays empty.
    return author.empty() && intro.empty()
               ? Platform::get().texts().valueForKey("author_unknown_intro")
               : intro;
}
