#pragma once
// Animated GIF files through FFmpeg's GIF encoder and muxer, looping endlessly, each image shown
// for 1/fps s (in the format's hundredths of a second). Every image gets its own palette: up to
// 255 colours of the image's median cut, and one transparent entry for pixels of alpha below 128.
// Pixels take their nearest palette colour, without dithering.

#include "model/timelapse/TavAnimatedImageWriter.h"

#include <QString>

#include <cstdint>
#include <memory>

class TavAnimatedGIFWriter : public TavAnimatedImageWriter {
public:
    static std::unique_ptr<TavAnimatedGIFWriter> createWithPathImageCountFramesPerSecond(const QString& path, int imageCount,
                                                                                          int framesPerSecond);
    ~TavAnimatedGIFWriter() override;

    void addImage(const QImage& image) override;
    std::optional<TavError> finalize() override;

private:
    struct Muxer;
    TavAnimatedGIFWriter(const QString& path, int imageCount, int framesPerSecond);
    std::optional<TavError> open(QSize size);
    std::optional<TavError> encode(const QImage& image);
    // Writes what the encoder has ready; a packet without a duration gets the one given.
    std::optional<TavError> drain(int64_t duration);

    QString m_path;
    int m_imageCount;
    int m_framesPerSecond;
    int m_imagesAdded = 0;
    std::unique_ptr<Muxer> m_muxer;
    std::optional<TavError> m_failure;
};
