#pragma once
// Movies of one colour made by the time-lapse segment writer, for tests that merge, estimate or
// export them.

#include "model/documents/TLVideoManager.h"

#include <QTest>

#include <gtest/gtest.h>

namespace moviefixtures {

inline QImage filled(QSize size, QColor color)
{
    QImage image(size, QImage::Format_RGBA8888);
    image.fill(color);
    return image;
}

// A Photo-JPEG still or an H.264 segment of that many seconds at 30 frames per second.
inline void writeMovie(const QString& path, const QString& codec, QSize size, double seconds, QColor color)
{
    const QVariantMap settings{{TLVideoManager::kVideoCodecKey, codec}, {TLVideoManager::kVideoWidthKey, size.width()}, {TLVideoManager::kVideoHeightKey, size.height()}};
    const auto writer = TLVideoManager::createFirstFrameWithSettingsFileTypeFileURL(settings, TavMovieContainer::QuickTime, path);
    ASSERT_TRUE(writer->canWrite()) << path.toStdString();
    writer->startVideoWithImageImageColorSpace(filled(size, color), QColorSpace());
    writer->createVideoWithImageColorSpaceDuration(filled(size, color), QColorSpace(), seconds);
    bool done = false;
    writer->finishVideoWithCompletion([&](const QString&) { done = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 60000));
}

inline void writeStill(const QString& path, QSize size, double seconds, QColor color)
{
    writeMovie(path, TLVideoManager::videoCodecTypeJPEG, size, seconds, color);
}

inline void writeSegment(const QString& path, QSize size, double seconds, QColor color)
{
    writeMovie(path, TLVideoManager::videoCodecTypeH264, size, seconds, color);
}

}  // namespace moviefixtures
