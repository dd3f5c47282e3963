#pragma once
// A movie decoded again, whole: what its stream says and every frame with its time.

#include "model/timelapse/TavMovieReader.h"

#include <QList>

#include <gtest/gtest.h>

namespace movieprobe {

struct Movie {
    TavMovieInfo info;
    QList<TavMovieFrame> frames;
};

inline Movie decode(const QString& path)
{
    Movie movie;
    std::optional<TavError> error;
    const auto reader = TavMovieReader::createWithPath(path, &error);
    EXPECT_TRUE(reader) << (error ? error->message.toStdString() : std::string());
    if (!reader) return movie;
    movie.info = reader->info();
    while (auto frame = reader->nextFrame(&error)) movie.frames.append(*frame);
    EXPECT_FALSE(error) << error->message.toStdString();
    return movie;
}

// Decoded colours are close to, not equal to, what was encoded.
inline bool near(QRgb pixel, QColor expected, int tolerance = 24)
{
    return std::abs(qRed(pixel) - expected.red()) <= tolerance && std::abs(qGreen(pixel) - expected.green()) <= tolerance &&
           std::abs(qBlue(pixel) - expected.blue()) <= tolerance;
}

}  // namespace movieprobe
