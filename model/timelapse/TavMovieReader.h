#pragma once
// Reads the first video stream of a movie: what it holds (codec, sample-entry tag, brand, size,
// duration) and its frames, decoded in presentation order. Reads H.264, HEVC, Photo-JPEG and
// ProRes, whichever writer made the file.

#include "platform/TavError.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <memory>
#include <optional>

struct TavMovieInfo {
    // The decoder's name ("h264", "hevc", "mjpeg", "prores"), the stream's four-character tag
    // ("avc1", "jpeg") and the container's major brand ("qt  ", "isom").
    QString codecName;
    QString codecTag;
    QString majorBrand;
    QSize size;
    // Seconds, from the stream's own duration.
    double duration = 0;
};

struct TavMovieFrame {
    QImage image;
    // Presentation time in seconds.
    double time = 0;
};

class TavMovieReader {
public:
    static std::unique_ptr<TavMovieReader> createWithPath(const QString& path, std::optional<TavError>* error = nullptr);
    ~TavMovieReader();
    TavMovieReader(const TavMovieReader&) = delete;
    TavMovieReader& operator=(const TavMovieReader&) = delete;

    const TavMovieInfo& info() const;
    // The next frame in RGBA8888 at the coded size; nothing at the end or on a decoding error
    // (then `error` says which).
    std::optional<TavMovieFrame> nextFrame(std::optional<TavError>* error = nullptr);

private:
    struct Decoder;
    explicit TavMovieReader(std::unique_ptr<Decoder> decoder);
    std::unique_ptr<Decoder> m_decoder;
};
