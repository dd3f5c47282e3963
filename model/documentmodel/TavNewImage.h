#pragma once
// The parameters of a document to be made, behind the New Image dialog: size preset, width and
// height, units, resolution, background, colour profile and the unit typed in, as a property set.
// A new model starts from the clipboard's picture, else the active document, else the last
// settings; a preset fills the values; the dictionary it hands on is what a new document is
// prepared from. Main thread only.

#include "engine/properties/TavPropertiesDelegate.h"
#include "platform/TavGeometry.h"

#include <QString>
#include <QVariantMap>

#include <memory>
#include <optional>

class TavProperties;

class TavNewImage : public TavPropertiesDelegate, public std::enable_shared_from_this<TavNewImage> {
public:
    // The new-document dictionary uses the preset keys of TLDocument.
    // Preset numbers with a meaning of their own; every other number is a size of the list.
    static constexpr int kCustomPreset = 1;
    static constexpr int kCurrentDocumentPreset = 2;
    static constexpr int kClipboardPreset = 3;
    static constexpr int kDevicePreset = 10000;

    static std::shared_ptr<TavNewImage> create();

    static int deviceWidth() { return 1024; }
    static int deviceHeight() { return 768; }
    static int deviceResolution() { return 72; }
    static int defaultWidth() { return deviceWidth(); }
    static int defaultHeight() { return deviceHeight(); }
    static int defaultResolution() { return deviceResolution(); }
    static int defaultBackground() { return 5; }

    // The size of the picture on the clipboard; none without a picture or for an empty one.
    static std::optional<TavSize> clipoardImageSize();

    const QString& name() const { return m_name; }
    // A different name is stored and announced ("TavPropertiesObjectDidChange").
    void setName(const QString& name);
    const std::shared_ptr<TavProperties>& properties() const { return m_properties; }

    void swapWidthHeight();
    // The clipboard and current-document items of the size list are enabled when they can be chosen.
    void updatePresetsEnabled();
    static bool canSelectCurrentDocumentPreset();
    static bool canSelectClipboardPreset();
    // The number of the predefined profile named by the preferred profile the settings choose;
    // 0 when there is none.
    static unsigned mapDefaultColorProfileToPredefinedColorProfile();
    // The new-document dictionary; width and height in pixels when asked, else as shown.
    QVariantMap dictFromPropertiesSizeInPixels(bool inPixels) const;
    // Width, height, resolution, background, colour profile and typed unit from the preset.
    void updatePropertiesFromPreset(int preset);
    static int unitForPreset(int preset);
    // The current values (as shown) become the newest recent size.
    void addCurrentPresetToRecent() const;

    static QVariantMap dictForIdent(int preset);
    static QVariantMap deviceDict();
    static QVariantMap clipboardDict();
    static QVariantMap currentDict();

    // Posts "TavPropertiesObjectDidChange" with the property set, while its notifications are on.
    void objectChanged(const QString& key);
    void propertyChanged(const QString& key) override;

private:
    TavNewImage() = default;
    void commomInit();
    void buildProperties();

    QString m_name;
    std::shared_ptr<TavProperties> m_properties;
};
