#pragma once
// The options of the layer and animation export dialogs as a property set: the JPEG and PDF
// qualities (0 ... 1 shown as percentages, starting at their settings), the animation's frames
// per second (1 ... 60, default 15) and the web-resolution switch. The dialogs store the values
// themselves; the model writes nothing back. Main thread only.

#include <QString>

#include <memory>

class TavProperties;

class TavExportLayersImage {
public:
    static inline const QString kJPGQualityKey = QStringLiteral("JPGExportCompressionQuality");
    static inline const QString kPDFQualityKey = QStringLiteral("PDFExportCompressionQuality");
    static inline const QString kFramesPerSecondKey = QStringLiteral("framesPerSecond");
    static inline const QString kWebResolutionKey = QStringLiteral("webResolution");
    static constexpr int kDefaultFramesPerSecond = 15;

    static std::shared_ptr<TavExportLayersImage> create();
    TavExportLayersImage(const TavExportLayersImage&) = delete;
    TavExportLayersImage& operator=(const TavExportLayersImage&) = delete;

    const std::shared_ptr<TavProperties>& properties() const { return m_properties; }

private:
    TavExportLayersImage();

    std::shared_ptr<TavProperties> m_properties;
};
