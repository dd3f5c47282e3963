#pragma once
// Guides that keep nothing: a test derives from it and answers only what it looks at.

#include "engine/image/TavImageGuides.h"

class InertGuides : public TavImageGuides {
public:
    QVariantMap dictionaryValue() const override { return {}; }
    void updateFromDictionaryUndo(const QVariantMap&, bool) override {}
    void deleteAllGuidelines() override {}
    void configureGrid() override {}
    void reconfigureGrid() override {}
    void invalidatePerspectivePoints() override {}
};
