#pragma once
// A position in a sectioned collection: the item's number within its section. The preset groups
// have one section, so the drag machine reads only the item number.

#include <QtGlobal>

struct TLIndexPath {
    qint64 section = 0;
    qint64 item = 0;

    friend bool operator==(const TLIndexPath&, const TLIndexPath&) = default;
};
