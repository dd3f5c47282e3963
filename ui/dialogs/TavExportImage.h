#pragma once
// The options of the document export dialog as a property set: "exportCompressionQuality" (title
// "Jpeg Quality", 0 ... 1 shown as a percentage, step 0.01), which starts at the setting
// "TLSettingExportCompressionQualityKey" and is written back to it when the model is released,
// and "TiffQuality" (title "Quality", 0 or 1, default 1), the TIFF compression switch.
// Main thread only.

#include <QString>

#include <memory>

class TavProperties;
class TavProperty;

namespace export_options {
// A JPEG or PDF quality: 0 ... 1 shown as a percentage (conversion factor 100), step 0.01.
std::shared_ptr<TavProperty> addQualityProperty(TavProperties& properties, const QString& key, const QString& title, float value);
}  // namespace export_options

class TavExportImage {
public:
    static inline const QString kCompressionQualityKey = QStringLiteral("exportCompressionQuality");
    static inline const QString kTiffQualityKey = QStringLiteral("TiffQuality");

    static std::shared_ptr<TavExportImage> create();
    ~TavExportImage();
    TavExportImage(const TavExportImage&) = delete;
    TavExportImage& operator=(const TavExportImage&) = delete;

    const std::shared_ptr<TavProperties>& properties() const { return m_properties; }
    double compressionQuality() const;
    bool isTiffCompressed() const;

private:
    TavExportImage();

    std::shared_ptr<TavProperties> m_properties;
};
