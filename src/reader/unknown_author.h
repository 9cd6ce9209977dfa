#pragma once

#include <string>

// Poems whose author is not known (an empty author): the lists and readers
// name the author with the text of "author_unknown", and the author page
// says that the author is unknown with the text of "author_unknown_intro".

std::string shownAuthor(const std::string& author);
// `intro` is the author's introduction.
std::string shownAuthorIntro(const std::string& author, const std::string& intro);
