#pragma once
// Layer kinds whose own content this build does not edit yet keep the dictionary they were read
// from; writing merges the node's current layer keys into it, so edits of the common parameters
// persist and everything else is written back as it was read.

#include <QVariantMap>

class TavKeptDictionary {
public:
    // kept, with every key of own replacing it; "properties" merged key by key.
    static QVariantMap merged(const QVariantMap& kept, const QVariantMap& own);
};
