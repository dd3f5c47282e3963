#pragma once
// The guides of one image, as far as documents need them before guides are edited: the
// "guidelines" dictionary is kept as read and written back unchanged. Configuring the grid and
// the perspective points does nothing yet.

#include "engine/image/TavImageGuides.h"

#include <QVariantMap>

#include <memory>

class TavImage3;

class TavGuidelines : public TavImageGuides {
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

private:
    TavGuidelines() = default;

    std::weak_ptr<TavImage3> m_image;
    QVariantMap m_dictionary;
};
