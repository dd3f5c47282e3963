#pragma once
// The sizes the New Image dialog offers: the built-in group of the application's resources (custom
// size, current document, clipboard, then sections of video, photo, icon and print sizes), with
// the sizes of the last six documents created shown as a "Recent" section every time the list is
// loaded. The recent sizes live in the settings as new-document dictionaries, oldest first; their
// options are numbered 1000 onwards and named "width|height|resolution|background|profile|unit".

#include "engine/presets/TavPresetKeyNumberContainer.h"

#include <QVariantList>
#include <QVariantMap>

class TavImageSizesPresetContainer : public TavPresetKeyNumberContainer {
public:
    static std::shared_ptr<TavImageSizesPresetContainer> create();

    QString name() const override { return QStringLiteral("Image Sizes"); }
    QString folderName() const override { return name(); }
    int type() const override { return OptionList; }
    const TavPresetItemClass& itemClass() const override;
    std::optional<double> preferredControllerWidth() const override { return 300; }
    QStringList headerTitles() const override;

    // The loaded group with the recent section inserted.
    std::shared_ptr<TavPresetGroup> groupWithURL(const QString& url) override;
    void insertRecentItemsToGroup(TavPresetGroup& group) const;

    // Records the size of a new document as the newest recent size.
    static void addToRecent(const std::optional<QVariantMap>& preset);
    static qint32 recentCount();
    // Removes every entry of the same width, height, resolution and unit.
    static void removeSimilarPresetsFromArray(const QVariantMap& preset, QVariantList& array);
    // The dictionary without the document name, which a recent size never stores.
    static QVariantMap fixedPresetDictFromDict(const QVariantMap& preset);
    static QString stringFromUnit(qint64 unit);

    // The name of the option with that number in the current group, or a null string.
    QString presetNameForIntValue(qint32 value);

private:
    TavImageSizesPresetContainer() = default;
};
