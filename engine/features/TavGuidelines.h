#pragma once
// The guides of one image, as far as documents need them before guides are edited: the
// "guidelines" dictionary is kept as read and written back unchanged, except that canvas resizes
// shift its guides (with their full undo). Configuring the grid and the perspective points does
// nothing yet.

#include "engine/image/TavImageGuides.h"

#include <QVariantMap>

#include <memory>

class TavImage3;

class TavGuidelines : public TavImageGuides, public std::enable_shared_from_this<TavGuidelines> {
public:
    static std::shared_ptr<TavGuidelines> createWithImage(const std::shared_ptr<TavImage3>& image);
    static std::shared_ptr<TavGuidelines> createWithDictionaryImage(const QVariantMap& dictionary, const std::shared_ptr<TavImage3>& image);

    QVariantMap dictionaryValue() const override { return m_dictionary; }
    // Replaces the guide lines (undo comes with the guides model).
    void updateFromDictionaryUndo(const QVariantMap& dictionary, bool undo) override;
    void deleteAllGuidelines() override { m_dictionary.clear(); }
    void configureGrid() override {}
    void reconfigureGrid() override {}
    void invalidatePerspectivePoints() override {}
    // Guides of direction 1 (horizontal) move by dy, the others by dx; guides snap to whole
    // pixels, so each new location is rounded half away from zero.
    void offsetBy(TavPoint offset) override;
    void addFullUndo() override;

private:
    TavGuidelines() = default;
    // Puts the guides back, registering the guides it replaces as its own inverse.
    void restoreDictionaryWithUndo(const QVariantMap& dictionary);

    std::weak_ptr<TavImage3> m_image;
    QVariantMap m_dictionary;
};
