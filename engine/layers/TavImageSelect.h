#pragma once
// The document's selection facade, as far as documents need it before the selection commands
// exist: it never reports a selection, so documents write neither a "selection" entry nor a
// "Selection" folder, and a "selection" entry read from a document is kept and written back as
// it was read.

#include "engine/layers/TavLayerImage.h"

#include <QVariantMap>

#include <memory>
#include <optional>

class TavImageSelect {
public:
    static std::shared_ptr<TavImageSelect> createWithImage(const std::shared_ptr<TavLayerImage>& image);
    static std::shared_ptr<TavImageSelect> createWithDictionaryImage(const QVariantMap& dictionary,
                                                                     const std::shared_ptr<TavLayerImage>& image);

    bool hasSelection() const { return false; }
    // The selection's view mode on the canvas: none, marching ants or the quick-mask overlay.
    bool isQuickMaskVisible() const;
    // Toggles between the quick mask and marching ants.
    void showQuickMask();
    // Keeps the overlay out of a render: storeQuickMask notes whether it is shown and switches it
    // to marching ants; restoreQuickMask shows it again when it was shown at the last store.
    void storeQuickMask();
    void restoreQuickMask();
    // The entry read with the document; empty for a facade made without one.
    QVariantMap dictionaryValue() const { return m_dictionary.value_or(QVariantMap()); }
    std::shared_ptr<TavLayerImage> image() const { return m_image.lock(); }
    void cleanup() { m_dictionary.reset(); }

private:
    TavImageSelect() = default;

    std::weak_ptr<TavLayerImage> m_image;
    std::optional<QVariantMap> m_dictionary;
    bool m_restoreQuickMask = false;
};
