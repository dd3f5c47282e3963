#pragma once
// The guides of an image as the document needs them: their dictionary form for "data.json",
// replacing and removing the guide lines, and the refreshes after the grid or the perspective
// settings changed. The guides belong to a higher floor, which installs the way to make them
// when it is loaded; until then an image has no guides.

#include "platform/TavHook.h"

#include <QVariantMap>

#include <memory>
#include <optional>

class TavImage3;

class TavImageGuides {
public:
    virtual ~TavImageGuides() = default;

    virtual QVariantMap dictionaryValue() const = 0;
    // Replaces the guide lines, as one undo step when asked.
    virtual void updateFromDictionaryUndo(const QVariantMap& dictionary, bool undo) = 0;
    virtual void deleteAllGuidelines() = 0;
    virtual void configureGrid() = 0;
    virtual void reconfigureGrid() = 0;
    virtual void invalidatePerspectivePoints() = 0;

    // The guides of the image, from their dictionary when the document had one; null while no
    // floor provides guides.
    using Factory = std::shared_ptr<TavImageGuides> (*)(const std::optional<QVariantMap>& dictionary, const std::shared_ptr<TavImage3>& image);
    static std::shared_ptr<TavImageGuides> createWithDictionaryImage(const std::optional<QVariantMap>& dictionary,
                                                                     const std::shared_ptr<TavImage3>& image)
    {
        return s_factory(dictionary, image);
    }
    static void setFactory(Factory factory) { s_factory.install(factory); }

private:
    static constinit inline TavHook<std::shared_ptr<TavImageGuides>, const std::optional<QVariantMap>&, const std::shared_ptr<TavImage3>&>
        s_factory;
};
