#pragma once
// A camera RAW photo prepared for decoding, with its noise-reduction inputs. Made for a file, it
// holds the decoder's default rendering, which reduces noise; clearing the noise reduction gives
// the unprocessed sensor data. Decoding develops the photo with the camera's white balance into a
// 16-bit picture.

#include <QImage>
#include <QString>

class TLRAWFilter {
public:
    // The defaults stand for the platform decoder's own noise reduction: FBDD noise reduction on
    // and a wavelet denoising threshold of 100.
    static constexpr int kDefaultFBDDNoiseReduction = 1;
    static constexpr float kDefaultWaveletThreshold = 100;

    explicit TLRAWFilter(QString path) : m_path(std::move(path)) {}

    const QString& path() const { return m_path; }
    int fbddNoiseReduction() const { return m_fbddNoiseReduction; }
    float waveletThreshold() const { return m_waveletThreshold; }
    void clearNoiseReduction();

    // The developed photo (RGBX64), or a null image for a file the decoder cannot read.
    QImage outputImage() const;

private:
    QString m_path;
    int m_fbddNoiseReduction = kDefaultFBDDNoiseReduction;
    float m_waveletThreshold = kDefaultWaveletThreshold;
};
