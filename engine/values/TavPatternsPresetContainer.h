#pragma once
// The patterns library: the picture library of textures. It takes the pattern entries of brush
// and tool preset files, and the pattern files (PAT) themselves through the pattern reader
// installed here. Pasted pictures keep their colours.

#include "engine/values/TavImagesPresetContainer.h"

#include <functional>

class TavPatternsPresetContainer : public TavImagesPresetContainer {
public:
    static std::shared_ptr<TavPatternsPresetContainer> create();

    // The pattern entries of a PAT file, or the error that stopped reading it.
    using PatternReader = std::function<std::variant<QVariantList, TavError>(const QString& url)>;
    // Null removes the reader; without one PAT files fail with error 259.
    static void setPatternReader(PatternReader reader);

    QString itemName() const override { return QStringLiteral("Pattern"); }
    QString defaultBuiltintGroupName() const override { return QStringLiteral("Papers"); }
    QString importLabel() const override;
    std::shared_ptr<TavPresetItem> pastedImagePresetFromStorage(TavStorage2& storage) override;

protected:
    TavPatternsPresetContainer();
    QStringList builtinPictureNames() const override;
    // A pattern, in the picture's own colours.
    std::shared_ptr<TavPresetItem> itemWithOSImage(const QImage& image) const override;
    // Pattern entries, whatever their "forBrush" says.
    bool takesEntry(const QVariantMap& entry) const override;
    // A pattern, not inverted.
    std::shared_ptr<TavPresetItem> itemFromEntry(const QVariantMap& entry) const override;
    std::variant<QVariantList, TavError> readEntries(const QString& url, const QString& extension) override;
};
