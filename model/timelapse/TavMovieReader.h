#pragma once
// Reads the first video stream of a movie: what it holds (codec, sample-entry tag, brand, size,
// frame rate, duration) and its frames, decoded in presentation order. Reads H.264, HEVC,
// Photo-JPEG and ProRes, whichever writer made the file.
//
// Movies come from document packages, which come from anywhere: a movie the merge or any other
// reader of outside files uses is opened with createValidatedWithPath, which refuses a size, rate
// or duration that would make decoding or the time mapping run away.

#include "platform/TavError.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

struct TavMovieInfo {
    // The decoder's name ("h264", "hevc", "mjpeg", "prores"), the stream's four-character tag
    // ("avc1", "jpeg") and the container's major brand ("qt  ", "isom").
    QString codecName;
    QString codecTag;
    QString majorBrand;
    QSize size;
    // Frames per second as the stream states it (its average rate, else its base rate); 0 when unknown.
    double frameRate = 0;
    // Seconds, from the stream's own duration.
    double duration = 0;
    // The same duration in the stream's own time scale: value / timescale seconds.
    int64_t durationValue = 0;
    int timescale = 0;
};

struct TavMovieFrame {
    QImage image;
    // Presentation time in seconds.
    double time = 0;
};

class TavMovieReader {
public:
    // The limits a movie from outside must keep to.
    static constexpr int kMinimumSide = 16;
    static constexpr int kMaximumSide = 8192;
    static constexpr double kMinimumFrameRate = 1;
    static constexpr double kMaximumFrameRate = 240;
    static constexpr double kMaximumDuration = 24 * 3600;

    static std::unique_ptr<TavMovieReader> createWithPath(const QString& path, std::optional<TavError>* error = nullptr);
    // The same for a movie from outside: refused unless its video is H.264, HEVC, Photo-JPEG or
    // ProRes with sides of 16 … 8192 (as the file claims them and as decoding finds them), a frame
    // rate of 1 … 240 and a duration above 0 and below 24 hours.
    static std::unique_ptr<TavMovieReader> createValidatedWithPath(const QString& path, std::optional<TavError>* error = nullptr);
    ~TavMovieReader();
    TavMovieReader(const TavMovieReader&) = delete;
    TavMovieReader& operator=(const TavMovieReader&) = delete;

    const TavMovieInfo& info() const;
    // The next frame in RGBA8888 at the coded size; nothing at the end or on a decoding error
    // (then `error` says which).
    std::optional<TavMovieFrame> nextFrame(std::optional<TavError>* error = nullptr);

private:
    struct Decoder;
    static std::unique_ptr<TavMovieReader> open(const QString& path, bool validated, std::optional<TavError>* error);
    explicit TavMovieReader(std::unique_ptr<Decoder> decoder);
    std::unique_ptr<Decoder> m_decoder;
};
