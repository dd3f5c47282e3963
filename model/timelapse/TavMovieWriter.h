#pragma once
// Writes one movie of one video stream, frame by frame, from images. A movie is a QuickTime or an
// MPEG-4 file; its frames are H.264, HEVC (tagged "hvc1", the sample entry every player reads),
// Photo-JPEG or ProRes 4444 with alpha ("ap4h", 10-bit 4:4:4 with an alpha plane). Every frame is
// shown for 1/fps s, the last one included, so a movie of n frames lasts n/fps s.
//
// Each image is placed to cover the frame (centred, scaled by at most 5, nearest sampling); the
// frame's margins that a capped scale leaves uncovered are black, as are transparent pixels,
// except in ProRes 4444, which keeps the picture's alpha and leaves the margins transparent.
// Odd frame sizes are coded one column or row larger (the chroma planes need even sides), the
// extra column or row black.
//
// Not thread-safe: one thread at a time drives a writer.

#include "platform/TavError.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

enum class TavMovieCodec { H264, HEVC, PhotoJPEG, ProRes4444 };
enum class TavMovieContainer { QuickTime, MPEG4 };

// Encoder choices beyond the codec. The defaults suit frames encoded while the user paints: fast
// and on one thread; an export that the user waits for asks for quality instead.
struct TavMovieEncoderOptions {
    // The H.264 speed preset and constant rate factor (0: the encoder's default); H.264 only.
    QString preset = QStringLiteral("veryfast");
    int constantRateFactor = 0;
    // Encoder threads; 0: as many as the machine has.
    int threads = 1;
    // The index before the frames, so that a player starts before the file is read to its end.
    // MPEG-4 files always have it there.
    bool indexAtFront = false;

    // What an export the user waits for asks: H.264 at preset medium and rate factor 18, on
    // every core, the index at the front.
    static TavMovieEncoderOptions forExport();
};

struct TavMovieWriterSettings {
    TavMovieCodec codec = TavMovieCodec::H264;
    TavMovieContainer container = TavMovieContainer::QuickTime;
    QSize size;
    int framesPerSecond = 30;
    TavMovieEncoderOptions options;
};

class TavMovieWriter {
public:
    // Creates (or truncates) the file and prepares the encoder; nothing and the reason on failure.
    static std::unique_ptr<TavMovieWriter> createWithPathSettings(const QString& path, const TavMovieWriterSettings& settings,
                                                                   std::optional<TavError>* error = nullptr);
    // Drops an unfinished movie: its file stays incomplete.
    ~TavMovieWriter();
    TavMovieWriter(const TavMovieWriter&) = delete;
    TavMovieWriter& operator=(const TavMovieWriter&) = delete;

    // The image as frames [firstFrame, firstFrame + count), presented from firstFrame/fps s on.
    // Codecs without inter-frame prediction encode it once and repeat the packet.
    std::optional<TavError> appendImageAtFrameRepeated(const QImage& image, int64_t firstFrame, int count = 1);
    // Flushes the encoder and completes the file. The writer takes no frame afterwards.
    std::optional<TavError> finish();

    const TavMovieWriterSettings& settings() const;
    // The size frames are coded at: the settings' size rounded up to even sides.
    QSize codedSize() const;

private:
    struct Codec;
    explicit TavMovieWriter(std::unique_ptr<Codec> codec);
    std::unique_ptr<Codec> m_codec;
};
