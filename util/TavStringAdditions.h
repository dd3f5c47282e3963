#pragma once
// Additions to strings (the category NSString(Replace)).

#include <QString>

namespace replace {

// The text split at every occurrence of tag, with the pieces at positions 0, 2, 4, ... joined:
// each pair of tags and the text between them disappears, and an unpaired last tag removes
// everything after it. A text without the tag, or an empty tag, leaves the text unchanged.
QString stringByRemovingStringBetweenTags(const QString& text, const QString& tag);

// The text without the prefix (suffix) when it has it, else unchanged.
QString stringByDeletetingPrefix(const QString& text, const QString& prefix);
QString stringByDeletetingSuffix(const QString& text, const QString& suffix);

// Whether a file name cannot be used as given: it starts with a full stop, or contains one of
// / \ : " * < > | ? carriage return, line feed, tab, or NUL. So no such name can point outside
// the folder it is made in ("..", "a/b").
bool filenameHasForbiddenCharacters(const QString& name);

// Whether the pattern, as a case-insensitive regular expression, matches anywhere in the text
// (an invalid pattern matches nothing).
bool matchesRegex(const QString& text, const QString& pattern);

// The text with a double quotation mark at both ends.
QString enclosedWithQuotationMarks(const QString& text);

// Whether the text is null or empty.
bool isEmptyString(const QString& text);

} // namespace replace
