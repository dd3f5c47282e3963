#pragma once
// Animated PNG files: the PNG encoder's IDAT payload of each image, the first as the default
// image's IDAT chunks and the later ones as frame data (fdAT), each after its frame control
// (fcTL, delay 1/fps s), with the animation control (acTL: the image count, 0 plays = endless)
// before the first. Images are stored as 8-bit RGBA. Written atomically: the file appears only
// when finalize succeeds.

#include "model/timelapse/TavAnimatedImageWriter.h"

#include <QByteArray>
#include <QSaveFile>
#include <QString>

#include <memory>

class TavAnimatedPNGWriter : public TavAnimatedImageWriter {
public:
    static std::unique_ptr<TavAnimatedPNGWriter> createWithPathImageCountFramesPerSecond(const QString& path, int imageCount,
                                                                                          int framesPerSecond);

    void addImage(const QImage& image) override;
    std::optional<TavError> finalize() override;

private:
    TavAnimatedPNGWriter(const QString& path, int imageCount, int framesPerSecond);
    void writeChunk(const char* type, const QByteArray& data);

    QSaveFile m_file;
    int m_imageCount;
    int m_framesPerSecond;
    int m_imagesAdded = 0;
    quint32 m_sequence = 0;
    QByteArray m_header;
    std::optional<TavError> m_failure;
};
