#pragma once
// Additions to strings.

#include <QString>

namespace replace {

// The text split at every occurrence of tag, with the pieces at positions 0, 2, 4, ... joined:
// each pair of tags and the text between them disappears, and an unpaired last tag removes
// everything after it. A text without the tag, or an empty tag, leaves the text unchanged.
QString stringByRemovingStringBetweenTags(const QString& text, const QString& tag);

} // namespace replace
