/*
 * Encodes images into a movie file at a fixed frame rate. Creation sets up muxer, encoder, frame
 * buffer and file in that order and writes the header. Each append then fits the image into the
 * frame, converts it to the encoder's pixel format, and passes the encoder's packets to the muxer
 * through drain() and writePacket(). Times count in frames until writePacket() rescales them to
 * the stream's time base. finish() must be called at the end: it flushes the encoder and writes
 * the index, which destroying the writer does not do.
 */
#include "model/timelapse/TavMovieWriter.h"

#include "model/timelapse/TavMovieFFmpeg.h"

extern "C" {
#include <libavutil/opt.h>
}

#include <QFile>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// `pb` is null before the file is opened and again after finish() has closed it, so the file is
// closed here only for a writer that was abandoned or failed.
struct OutputFree {
    void operator()(AVFormatContext* context) const
    {
        if (context->pb) avio_closep(&context->pb);
        avformat_free_context(context);
    }
};
using Output = std::unique_ptr<AVFormatContext, OutputFree>;

// `name` is looked up among the encoders FFmpeg was built with; creating a writer fails if it is
// not there.
struct EncoderChoice {
    const char* name;
    AVPixelFormat pixelFormat;
    // The sample-entry tag, when the encoder's own is not the one players expect (0: its own).
    uint32_t tag = 0;
};

EncoderChoice encoderFor(TavMovieCodec codec)
{
    switch (codec) {
    case TavMovieCodec::H264: return {"libx264", AV_PIX_FMT_YUV420P};
    // Parameter sets in the sample entry only: "hev1" would allow them in the stream as well,
    // and some players refuse it.
    case TavMovieCodec::HEVC: return {"libx265", AV_PIX_FMT_YUV420P, MKTAG('h', 'v', 'c', '1')};
    // JPEG uses the full 0 … 255 range, which the J format states.
    case TavMovieCodec::PhotoJPEG: return {"mjpeg", AV_PIX_FMT_YUVJ420P};
    case TavMovieCodec::ProRes4444: return {"prores_ks", AV_PIX_FMT_YUVA444P10LE, MKTAG('a', 'p', '4', 'h')};
    }
    // Reached only for a value outside the enumeration.
    return {"libx264", AV_PIX_FMT_YUV420P};
}

bool keepsAlpha(TavMovieCodec codec) { return codec == TavMovieCodec::ProRes4444; }

// Photo-JPEG frames are coded at one fixed quantiser, so a still costs the same every time.
constexpr int kPhotoJPEGQuantiser = 3;

// 4:2:0 formats keep one colour sample for each 2 × 2 pixels, so both sides must be even: 1081
// becomes 1082, 1080 stays.
int evenCeiling(int side) { return side + (side & 1); }

// Where an image lands in a frame when it covers it (centred, scaled by at most 5): the frame's
// integral rectangle it paints and the image's rectangle that is sampled for it.
struct Placement {
    QRect destination;
    QRect source;
};

// Takes the larger of the two side ratios, so the image fills the frame and the excess is cropped
// evenly. A 100 × 100 image in a 200 × 100 frame gets scale 2 and originY -50; the whole frame is
// painted from source rows 25 … 74. The cap leaves margins instead: a 10 × 10 image in a 100 × 100
// frame would need 10, gets 5, and lands as 50 × 50 at (25, 25).
Placement coverPlacement(QSize image, QSize frame)
{
    const double w = frame.width(), h = frame.height(), iw = image.width(), ih = image.height();
    double scale = (w / h > iw / ih) ? w / iw : h / ih;
    scale = std::min(scale, 5.0);
    const double originX = (w - iw * scale) / 2, originY = (h - ih * scale) / 2;
    const int left = std::max(0, int(std::lround(originX))), top = std::max(0, int(std::lround(originY)));
    const int right = std::min(frame.width(), int(std::lround(originX + iw * scale)));
    const int bottom = std::min(frame.height(), int(std::lround(originY + ih * scale)));
    // Maps the painted edges back into the image. Rounding outwards takes in pixels that are only
    // partly covered, and the clamps keep the rectangle inside the image and at least one pixel
    // wide and high, whatever the rounding gives.
    const int sourceLeft = std::clamp(int(std::floor((left - originX) / scale)), 0, image.width() - 1);
    const int sourceTop = std::clamp(int(std::floor((top - originY) / scale)), 0, image.height() - 1);
    const int sourceRight = std::clamp(int(std::ceil((right - originX) / scale)), sourceLeft + 1, image.width());
    const int sourceBottom = std::clamp(int(std::ceil((bottom - originY) / scale)), sourceTop + 1, image.height());
    // QRect built from two points includes its bottom-right point, hence the - 1 on the exclusive
    // edges.
    return {QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)), QRect(QPoint(sourceLeft, sourceTop), QPoint(sourceRight - 1, sourceBottom - 1))};
}

}  // namespace

// Everything behind the writer. The frame, the packet and the canvas are allocated once and reused
// for each image.
struct TavMovieWriter::Codec {
    TavMovieWriterSettings settings;
    QSize coded;
    Output output;
    // Owned by `output`, which frees it; it must not be freed or used apart from it.
    AVStream* stream = nullptr;
    tavmovie::CodecContext encoder;
    tavmovie::Frame frame;
    tavmovie::Packet packet;
    tavmovie::ScaleContext scaler;
    // The frame in the source format when the image covers only part of it: margins black, or
    // transparent where alpha is kept.
    std::vector<uint8_t> canvas;
    // Set from the codec's descriptor: each frame stands alone, so one encoded packet can be
    // repeated at several times.
    bool intraOnly = false;
    bool finished = false;

    std::optional<TavError> scale(const uint8_t* source, int sourceStride, QSize sourceSize, AVPixelFormat sourceFormat, uint8_t* const destination[4],
                                  const int destinationStride[4], QSize destinationSize, AVPixelFormat destinationFormat);
    std::optional<TavError> convert(const QImage& image);
    std::optional<TavError> writePacket();
    std::optional<TavError> drain();
};

std::optional<TavError> TavMovieWriter::Codec::scale(const uint8_t* source, int sourceStride, QSize sourceSize, AVPixelFormat sourceFormat,
                                                     uint8_t* const destination[4], const int destinationStride[4], QSize destinationSize,
                                                     AVPixelFormat destinationFormat)
{
    // The cached context is replaced when sizes or formats differ from the last call, as they do
    // between the two steps of convert(). The owner lets go of the old one first, because this
    // call may free it.
    SwsContext* context = sws_getCachedContext(scaler.release(), sourceSize.width(), sourceSize.height(), sourceFormat, destinationSize.width(),
                                               destinationSize.height(), destinationFormat, SWS_POINT, nullptr, nullptr, nullptr);
    scaler.reset(context);
    if (!context) return TavError{TavError::kCocoaDomain, 512, QStringLiteral("Cannot convert a movie frame")};
    const uint8_t* const sources[4] = {source, nullptr, nullptr, nullptr};
    const int strides[4] = {sourceStride, 0, 0, 0};
    sws_scale(context, sources, strides, 0, sourceSize.height(), destination, destinationStride);
    return std::nullopt;
}

// Leaves the image in `frame`, ready to send. An image that covers the coded frame exactly is
// scaled and converted in one step; otherwise it is first placed on the canvas in the source
// format, and the whole canvas is then converted.
std::optional<TavError> TavMovieWriter::Codec::convert(const QImage& image)
{
    // The encoder may still hold a reference to the buffer of an earlier frame, waiting to be
    // coded. Writing into that buffer would change a picture already sent, so a shared one is
    // replaced by a copy.
    if (const int result = av_frame_make_writable(frame.get()); result < 0) return tavmovie::error(QStringLiteral("Cannot prepare a movie frame"), result);
    // Premultiplied colour read without its alpha is the picture over black; a codec that keeps
    // alpha takes the colour as it is, beside its alpha.
    const bool alpha = keepsAlpha(settings.codec);
    const QImage pixels = image.convertToFormat(alpha ? QImage::Format_RGBA8888 : QImage::Format_RGBA8888_Premultiplied);
    // A red of 200 at alpha 128 is stored premultiplied as about 100; RGB0 ignores the fourth byte
    // and so encodes 100, the same red over black.
    const AVPixelFormat sourceFormat = alpha ? AV_PIX_FMT_RGBA : AV_PIX_FMT_RGB0;
    const Placement placement = coverPlacement(pixels.size(), settings.size);
    // Cropping is done by the start address, at 4 bytes a pixel, while the stride stays that of
    // the whole image.
    const uint8_t* source = pixels.constBits() + placement.source.top() * pixels.bytesPerLine() + placement.source.left() * 4;
    const int sourceStride = int(pixels.bytesPerLine());
    // Placement works with the requested size, so this holds only if both its sides are even. A
    // requested width of 1081 paints at most 1081 of 1082 columns and takes the canvas path, which
    // leaves the added column empty.
    if (placement.destination == QRect(QPoint(0, 0), coded))
        return scale(source, sourceStride, placement.source.size(), sourceFormat, frame->data, frame->linesize, coded, AVPixelFormat(frame->format));
    const int canvasStride = coded.width() * 4;
    // Cleared for every image, or the margins of a small one would show what a larger one painted
    // before.
    std::fill(canvas.begin(), canvas.end(), uint8_t(0));
    uint8_t* const placed[4] = {canvas.data() + placement.destination.top() * canvasStride + placement.destination.left() * 4, nullptr, nullptr, nullptr};
    const int placedStrides[4] = {canvasStride, 0, 0, 0};
    if (auto failure = scale(source, sourceStride, placement.source.size(), sourceFormat, placed, placedStrides, placement.destination.size(), sourceFormat))
        return failure;
    // Both sizes are the coded size here, so this step only changes the pixel format.
    return scale(canvas.data(), canvasStride, coded, sourceFormat, frame->data, frame->linesize, coded, AVPixelFormat(frame->format));
}

std::optional<TavError> TavMovieWriter::Codec::writePacket()
{
    // Every frame lasts one tick, the last one too: without it the movie ends a frame early.
    if (packet->duration == 0) packet->duration = 1;
    // The muxer may choose another time base than the encoder's when it writes the header. At 30
    // frames a second and a stream time base of 1/15360, frame 2 becomes 1024.
    av_packet_rescale_ts(packet.get(), encoder->time_base, stream->time_base);
    packet->stream_index = stream->index;
    // Takes over the packet's data and leaves the packet blank, so it can be filled again without
    // an unref.
    if (const int result = av_interleaved_write_frame(output.get(), packet.get()); result < 0)
        return tavmovie::error(QStringLiteral("Cannot write a movie frame"), result);
    return std::nullopt;
}

// Writes out all packets the encoder has ready. AVERROR(EAGAIN) means it wants more frames first,
// AVERROR_EOF that it has been flushed and is empty; neither is a failure. A frame sent now may
// come out only after later ones have been sent.
std::optional<TavError> TavMovieWriter::Codec::drain()
{
    for (;;) {
        const int result = avcodec_receive_packet(encoder.get(), packet.get());
        if (result == AVERROR(EAGAIN) || result == AVERROR_EOF) return std::nullopt;
        if (result < 0) return tavmovie::error(QStringLiteral("Cannot encode a movie frame"), result);
        if (auto failure = writePacket()) return failure;
    }
}

std::unique_ptr<TavMovieWriter> TavMovieWriter::createWithPathSettings(const QString& path, const TavMovieWriterSettings& settings, std::optional<TavError>* error)
{
    tavmovie::quietenLibraryLog();
    std::unique_ptr<Codec> codec;
    bool fileCreated = false;
    // Nothing of a writer that could not be made stays behind, its file included.
    const auto fail = [&](TavError failure) -> std::unique_ptr<TavMovieWriter> {
        // The codec goes first because that closes the file, which some platforms require before
        // it can be removed.
        codec.reset();
        // A failure before avio_open leaves a file that already stood at the path as it was.
        if (fileCreated) QFile::remove(path);
        if (error) *error = std::move(failure);
        return nullptr;
    };
    if (settings.size.width() < 1 || settings.size.height() < 1 || settings.framesPerSecond < 1)
        return fail(TavError{TavError::kCocoaDomain, 512, QStringLiteral("A movie needs a frame size and a frame rate")});
    codec = std::make_unique<Codec>();
    codec->settings = settings;
    // The encoder works at this size, while settings() keeps the requested one.
    codec->coded = QSize(evenCeiling(settings.size.width()), evenCeiling(settings.size.height()));
    const QByteArray file = QFile::encodeName(path);
    const char* container = settings.container == TavMovieContainer::MPEG4 ? "mp4" : "mov";
    AVFormatContext* output = nullptr;
    if (const int result = avformat_alloc_output_context2(&output, nullptr, container, file.constData()); result < 0)
        return fail(tavmovie::error(QStringLiteral("Cannot prepare the movie ") + path, result));
    codec->output.reset(output);

    const EncoderChoice choice = encoderFor(settings.codec);
    const AVCodec* encoder = avcodec_find_encoder_by_name(choice.name);
    if (!encoder) return fail(TavError{TavError::kCocoaDomain, 512, QStringLiteral("No encoder %1 for the movie").arg(QLatin1String(choice.name))});
    codec->encoder.reset(avcodec_alloc_context3(encoder));
    codec->frame.reset(av_frame_alloc());
    codec->packet.reset(av_packet_alloc());
    codec->stream = avformat_new_stream(output, nullptr);
    if (!codec->encoder || !codec->frame || !codec->packet || !codec->stream) return fail(tavmovie::error(QStringLiteral("Cannot prepare the movie ") + path, AVERROR(ENOMEM)));

    AVCodecContext* context = codec->encoder.get();
    context->width = codec->coded.width();
    context->height = codec->coded.height();
    context->pix_fmt = choice.pixelFormat;
    // One tick is one frame, so timestamps are plain frame numbers.
    context->time_base = AVRational{1, settings.framesPerSecond};
    context->framerate = AVRational{settings.framesPerSecond, 1};
    context->thread_count = settings.options.threads;
    // Containers with this flag keep the codec's parameter sets in their header. The encoder has
    // to know before it is opened, so that it puts them in its extradata, which is copied to the
    // stream below.
    if (output->oformat->flags & AVFMT_GLOBALHEADER) context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    switch (settings.codec) {
    case TavMovieCodec::H264:
        av_opt_set(context->priv_data, "preset", settings.options.preset.toLatin1().constData(), 0);
        // Without a positive factor the encoder's own default stays.
        if (settings.options.constantRateFactor > 0) av_opt_set_double(context->priv_data, "crf", settings.options.constantRateFactor, 0);
        break;
    // x265 prints through its own log, which the level set by quietenLibraryLog does not reach.
    case TavMovieCodec::HEVC: av_opt_set(context->priv_data, "x265-params", "log-level=error", 0); break;
    case TavMovieCodec::ProRes4444: av_opt_set(context->priv_data, "profile", "4444", 0); break;
    case TavMovieCodec::PhotoJPEG:
        context->flags |= AV_CODEC_FLAG_QSCALE;
        // The quality is in FFmpeg's lambda units, not in quantiser steps, hence the factor.
        context->global_quality = FF_QP2LAMBDA * kPhotoJPEGQuantiser;
        break;
    }
    if (const int result = avcodec_open2(context, encoder, nullptr); result < 0) return fail(tavmovie::error(QStringLiteral("Cannot open the movie encoder"), result));
    const AVCodecDescriptor* descriptor = avcodec_descriptor_get(context->codec_id);
    codec->intraOnly = descriptor && (descriptor->props & AV_CODEC_PROP_INTRA_ONLY);
    codec->stream->time_base = context->time_base;
    if (const int result = avcodec_parameters_from_context(codec->stream->codecpar, context); result < 0)
        return fail(tavmovie::error(QStringLiteral("Cannot prepare the movie ") + path, result));
    // Has to follow the copy above, which sets the tag from the encoder's context.
    if (choice.tag) codec->stream->codecpar->codec_tag = choice.tag;

    codec->frame->format = context->pix_fmt;
    codec->frame->width = context->width;
    codec->frame->height = context->height;
    // The buffer's size is worked out from the format, width and height, so these are set first.
    if (const int result = av_frame_get_buffer(codec->frame.get(), 0); result < 0) return fail(tavmovie::error(QStringLiteral("Cannot prepare a movie frame"), result));
    // Multiplied as size_t, so a large frame does not overflow int.
    codec->canvas.assign(size_t(codec->coded.width()) * size_t(codec->coded.height()) * 4, 0);

    if (const int result = avio_open(&output->pb, file.constData(), AVIO_FLAG_WRITE); result < 0)
        return fail(tavmovie::error(QStringLiteral("Cannot create the movie ") + path, result));
    // From here on a failure removes the file.
    fileCreated = true;
    AVDictionary* options = nullptr;
    // An MPEG-4 file is read from the network as often as from disk: its index goes first.
    if (settings.container == TavMovieContainer::MPEG4 || settings.options.indexAtFront) av_dict_set(&options, "movflags", "faststart", 0);
    // The muxer takes the options it knows out of the dictionary and leaves the rest, so the
    // dictionary is freed whether or not the header was written.
    const int header = avformat_write_header(output, &options);
    av_dict_free(&options);
    if (header < 0) return fail(tavmovie::error(QStringLiteral("Cannot write the movie ") + path, header));
    return std::unique_ptr<TavMovieWriter>(new TavMovieWriter(std::move(codec)));
}

// The factor acts on H.264 only, and the index setting matters for QuickTime files, since MPEG-4
// ones get their index at the front anyway. Zero threads lets the encoder choose how many.
TavMovieEncoderOptions TavMovieEncoderOptions::forExport()
{
    TavMovieEncoderOptions options;
    options.preset = QStringLiteral("medium");
    options.constantRateFactor = 18;
    options.threads = 0;
    options.indexAtFront = true;
    return options;
}

TavMovieWriter::TavMovieWriter(std::unique_ptr<Codec> codec) : m_codec(std::move(codec)) {}

TavMovieWriter::~TavMovieWriter() = default;

const TavMovieWriterSettings& TavMovieWriter::settings() const { return m_codec->settings; }

QSize TavMovieWriter::codedSize() const { return m_codec->coded; }

// Shows one image for `count` frames from `firstFrame`. At frame 10 with a count of 3, H.264 and
// HEVC are sent the same picture three times, at 10, 11 and 12, while an intra-only codec encodes
// it once and has the packet written three times. Frame numbers must rise from call to call, since
// the muxer refuses decode times that go back. A null image or a count below 1 writes nothing and
// is no error.
std::optional<TavError> TavMovieWriter::appendImageAtFrameRepeated(const QImage& image, int64_t firstFrame, int count)
{
    Codec& codec = *m_codec;
    if (codec.finished) return TavError{TavError::kCocoaDomain, 512, QStringLiteral("The movie is finished")};
    if (image.isNull() || count < 1) return std::nullopt;
    if (auto failure = codec.convert(image)) return failure;
    const int encodes = codec.intraOnly ? 1 : count;
    for (int k = 0; k < encodes; ++k) {
        codec.frame->pts = firstFrame + k;
        // The fixed quantiser is read from each frame, so setting it on the encoder's context is
        // not enough.
        if (codec.settings.codec == TavMovieCodec::PhotoJPEG) codec.frame->quality = codec.encoder->global_quality;
        if (const int result = avcodec_send_frame(codec.encoder.get(), codec.frame.get()); result < 0)
            return tavmovie::error(QStringLiteral("Cannot encode a movie frame"), result);
        // True for codecs that predict between frames, and for an intra-only codec with a count of
        // 1, where there is nothing to repeat.
        if (encodes == count) {
            if (auto failure = codec.drain()) return failure;
            continue;
        }
        // An intra-only codec hands its packet back at once; the copies differ only in time.
        const int result = avcodec_receive_packet(codec.encoder.get(), codec.packet.get());
        if (result < 0) return tavmovie::error(QStringLiteral("Cannot encode a movie frame"), result);
        // writePacket() uses up the packet it writes, so this reference keeps the data alive and
        // each repeat takes a new one from it without copying the bytes.
        tavmovie::Packet first(av_packet_clone(codec.packet.get()));
        av_packet_unref(codec.packet.get());
        if (!first) return tavmovie::error(QStringLiteral("Cannot encode a movie frame"), AVERROR(ENOMEM));
        for (int repeat = 0; repeat < count; ++repeat) {
            if (const int copied = av_packet_ref(codec.packet.get(), first.get()); copied < 0) return tavmovie::error(QStringLiteral("Cannot encode a movie frame"), copied);
            codec.packet->pts = codec.packet->dts = firstFrame + repeat;
            codec.packet->duration = 1;
            if (auto failure = codec.writePacket()) return failure;
        }
    }
    return std::nullopt;
}

// The order is fixed: a null frame makes the encoder give up the frames it holds, their packets
// are written, and only then can the trailer describe them all.
std::optional<TavError> TavMovieWriter::finish()
{
    Codec& codec = *m_codec;
    if (codec.finished) return std::nullopt;
    // Set before the work starts, so appends are refused from here on, even if a step below fails.
    codec.finished = true;
    if (const int result = avcodec_send_frame(codec.encoder.get(), nullptr); result < 0) return tavmovie::error(QStringLiteral("Cannot finish the movie"), result);
    if (auto failure = codec.drain()) return failure;
    if (const int result = av_write_trailer(codec.output.get()); result < 0) return tavmovie::error(QStringLiteral("Cannot finish the movie"), result);
    // Closing can report a write that failed late, so its result counts. It also sets `pb` to
    // null, which keeps the destructor from closing the file again.
    if (const int result = avio_closep(&codec.output->pb); result < 0) return tavmovie::error(QStringLiteral("Cannot finish the movie"), result);
    return std::nullopt;
}
