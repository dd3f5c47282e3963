/*
 * Turns the video stream FFmpeg judges best in a movie into RGBA images with times in seconds.
 * Both factories go through open(), which fills TavMovieInfo from the container and stream
 * headers, applies the limits when asked to, and sets up the decoder only after that. From then on
 * one Decoder holds all the state, and nextFrame() alternates between taking pictures out of it
 * and feeding it packets. Reading runs forward only, so starting again means opening another
 * reader.
 */
#include "model/timelapse/TavMovieReader.h"

#include "model/timelapse/TavMovieFFmpeg.h"

#include <QFile>
#include <QStringList>

namespace {

// avformat_close_input closes the file as well as freeing the context; avformat_free_context alone
// would leave the file open.
struct InputClose {
    void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};
using Input = std::unique_ptr<AVFormatContext, InputClose>;

// Time scale of a stream whose time base is not a whole fraction of a second.
constexpr int kFallbackTimescale = 90000;
// Compared with the name of the decoder FFmpeg picked, so a decoder with another name is refused
// even if it reads the same format.
const QStringList kValidatedCodecs{QStringLiteral("h264"), QStringLiteral("hevc"), QStringLiteral("mjpeg"), QStringLiteral("prores")};

// Both limits are inclusive: 16 × 8192 passes, 15 × 100 does not.
bool sideFits(int width, int height)
{
    return width >= TavMovieReader::kMinimumSide && width <= TavMovieReader::kMaximumSide && height >= TavMovieReader::kMinimumSide &&
           height <= TavMovieReader::kMaximumSide;
}

// The first character sits in the lowest byte: 0x31637661 gives 0x61, 0x76, 0x63, 0x31, which is
// "avc1". A tag of 0 gives four null characters, not an empty string.
QString fourCharacterCode(uint32_t tag)
{
    QString code;
    for (int shift = 0; shift < 32; shift += 8) code.append(QChar(char((tag >> shift) & 0xff)));
    return code;
}

}  // namespace

// Members are destroyed in reverse order, so the codec context goes before the input it was set up
// from. The one frame and the one packet are reused for the whole movie.
struct TavMovieReader::Decoder {
    Input input;
    int streamIndex = -1;
    tavmovie::CodecContext decoder;
    tavmovie::Frame frame;
    tavmovie::Packet packet;
    tavmovie::ScaleContext scaler;
    TavMovieInfo info;
    bool flushed = false;

    std::optional<TavMovieFrame> picture();
};

// Converts what avcodec_receive_frame left in `frame` into an image with its own pixels, so the
// next receive can overwrite the frame. Source and destination have the same size, which leaves
// the scaler only the colour conversion.
std::optional<TavMovieFrame> TavMovieReader::Decoder::picture()
{
    const AVFrame& decoded = *frame;
    QImage image(decoded.width, decoded.height, QImage::Format_RGBA8888);
    // sws_getCachedContext keeps the old context if size and format are unchanged and otherwise
    // frees it and makes another. That is why the owner releases it first: holding on to it would
    // free it twice. A stream that changes size midway is handled here too.
    scaler.reset(sws_getCachedContext(scaler.release(), decoded.width, decoded.height, AVPixelFormat(decoded.format), decoded.width, decoded.height,
                                      AV_PIX_FMT_RGBA, SWS_POINT, nullptr, nullptr, nullptr));
    if (image.isNull() || !scaler) return std::nullopt;
    uint8_t* const destination[4] = {image.bits(), nullptr, nullptr, nullptr};
    const int strides[4] = {int(image.bytesPerLine()), 0, 0, 0};
    sws_scale(scaler.get(), decoded.data, decoded.linesize, 0, decoded.height, destination, strides);
    const AVRational base = input->streams[streamIndex]->time_base;
    // Timestamps count in the stream's time base: 45000 at 1/90000 is 0.5 s.
    return TavMovieFrame{std::move(image), double(decoded.best_effort_timestamp) * av_q2d(base)};
}

std::unique_ptr<TavMovieReader> TavMovieReader::createWithPath(const QString& path, std::optional<TavError>* error)
{
    return open(path, false, error);
}

std::unique_ptr<TavMovieReader> TavMovieReader::createValidatedWithPath(const QString& path, std::optional<TavError>* error)
{
    return open(path, true, error);
}

// Whatever has been made so far belongs to `decoder`, so every early return frees it. The checks
// that need only headers come before probing, those that need the codec, rate or duration after
// it.
std::unique_ptr<TavMovieReader> TavMovieReader::open(const QString& path, bool validated, std::optional<TavError>* error)
{
    tavmovie::quietenLibraryLog();
    const auto fail = [error](TavError failure) -> std::unique_ptr<TavMovieReader> {
        if (error) *error = std::move(failure);
        return nullptr;
    };
    const auto refuse = [&](const QString& why) { return fail(TavError{TavError::kCocoaDomain, 259, QStringLiteral("The movie %1 %2").arg(path, why)}); };
    auto decoder = std::make_unique<Decoder>();
    AVFormatContext* input = nullptr;
    // FFmpeg frees the context itself when opening fails, so it is handed to the owner only after
    // success.
    if (const int result = avformat_open_input(&input, QFile::encodeName(path).constData(), nullptr, nullptr); result < 0)
        return fail(tavmovie::error(QStringLiteral("Cannot open the movie ") + path, result));
    decoder->input.reset(input);
    // What the file claims is checked before anything is decoded: probing decodes a frame.
    if (validated) {
        // Every video stream is checked, not just the one chosen later, because probing may decode
        // frames of any of them.
        for (unsigned index = 0; index < input->nb_streams; ++index) {
            const AVCodecParameters& claimed = *input->streams[index]->codecpar;
            if (claimed.codec_type == AVMEDIA_TYPE_VIDEO && !sideFits(claimed.width, claimed.height))
                return refuse(QStringLiteral("claims a frame size of %1 × %2").arg(claimed.width).arg(claimed.height));
        }
    }
    if (const int result = avformat_find_stream_info(input, nullptr); result < 0) return fail(tavmovie::error(QStringLiteral("Cannot read the movie ") + path, result));
    const AVCodec* codec = nullptr;
    decoder->streamIndex = av_find_best_stream(input, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (decoder->streamIndex < 0 || !codec) return fail(tavmovie::error(QStringLiteral("No video in the movie ") + path, decoder->streamIndex));
    const AVStream& stream = *input->streams[decoder->streamIndex];

    TavMovieInfo& info = decoder->info;
    info.codecName = QString::fromLatin1(codec->name);
    info.codecTag = fourCharacterCode(stream.codecpar->codec_tag);
    if (const AVDictionaryEntry* brand = av_dict_get(input->metadata, "major_brand", nullptr, 0)) info.majorBrand = QString::fromLatin1(brand->value);
    info.size = QSize(stream.codecpar->width, stream.codecpar->height);
    const AVRational rate = stream.avg_frame_rate.num > 0 && stream.avg_frame_rate.den > 0 ? stream.avg_frame_rate : stream.r_frame_rate;
    if (rate.num > 0 && rate.den > 0) info.frameRate = av_q2d(rate);
    // Without a usable duration all three duration fields stay 0, and the validated path then
    // refuses the movie because its duration must be above 0.
    if (stream.duration != AV_NOPTS_VALUE && stream.duration > 0 && stream.time_base.num > 0 && stream.time_base.den > 0) {
        info.duration = double(stream.duration) * av_q2d(stream.time_base);
        // With a time base of 1/600 a duration of 1200 stays 1200 at time scale 600. With
        // 1001/30000 a duration of 30 is 1.001 s, stored as 90090 at time scale 90000.
        info.timescale = stream.time_base.num == 1 ? stream.time_base.den : kFallbackTimescale;
        info.durationValue = av_rescale_q(stream.duration, stream.time_base, AVRational{1, info.timescale});
    }
    if (validated) {
        if (!kValidatedCodecs.contains(info.codecName)) return refuse(QStringLiteral("is coded as %1").arg(info.codecName));
        if (!sideFits(info.size.width(), info.size.height())) return refuse(QStringLiteral("has a frame size of %1 × %2").arg(info.size.width()).arg(info.size.height()));
        // Written as the negation of being in range, so an unknown rate (0) and a NaN are both
        // refused.
        if (!(info.frameRate >= kMinimumFrameRate && info.frameRate <= kMaximumFrameRate)) return refuse(QStringLiteral("has a frame rate of %1").arg(info.frameRate));
        if (!(info.duration > 0 && info.duration < kMaximumDuration)) return refuse(QStringLiteral("lasts %1 s").arg(info.duration));
    }

    decoder->decoder.reset(avcodec_alloc_context3(codec));
    decoder->frame.reset(av_frame_alloc());
    decoder->packet.reset(av_packet_alloc());
    if (!decoder->decoder || !decoder->frame || !decoder->packet) return fail(tavmovie::error(QStringLiteral("Cannot read the movie ") + path, AVERROR(ENOMEM)));
    if (const int result = avcodec_parameters_to_context(decoder->decoder.get(), stream.codecpar); result < 0)
        return fail(tavmovie::error(QStringLiteral("Cannot read the movie ") + path, result));
    // As many threads as the machine has: a merge decodes every recorded frame.
    decoder->decoder->thread_count = 0;
    // A frame whose headers claim more than the largest side allows is not decoded at all.
    if (validated) decoder->decoder->max_pixels = int64_t(kMaximumSide) * kMaximumSide;
    // The thread count and the pixel limit have to be set before this call, since the decoder's
    // threads are created in it.
    if (const int result = avcodec_open2(decoder->decoder.get(), codec, nullptr); result < 0)
        return fail(tavmovie::error(QStringLiteral("Cannot decode the movie ") + path, result));
    return std::unique_ptr<TavMovieReader>(new TavMovieReader(std::move(decoder)));
}

TavMovieReader::TavMovieReader(std::unique_ptr<Decoder> decoder) : m_decoder(std::move(decoder)) {}

TavMovieReader::~TavMovieReader() = default;

const TavMovieInfo& TavMovieReader::info() const { return m_decoder->info; }

// Asks the decoder for a picture first and reads the file only when it wants more input, since one
// packet need not give one frame: decoders hold frames back to reorder them. At a plain end
// `error` is left untouched, so a caller that tells the two cases apart must pass it empty.
std::optional<TavMovieFrame> TavMovieReader::nextFrame(std::optional<TavError>* error)
{
    Decoder& d = *m_decoder;
    for (;;) {
        const int received = avcodec_receive_frame(d.decoder.get(), d.frame.get());
        if (received == 0) return d.picture();
        if (received == AVERROR_EOF) return std::nullopt;
        if (received != AVERROR(EAGAIN)) {
            if (error) *error = tavmovie::error(QStringLiteral("Cannot decode a movie frame"), received);
            return std::nullopt;
        }
        if (d.flushed) return std::nullopt;
        const int read = av_read_frame(d.input.get(), d.packet.get());
        if (read < 0) {
            // The end of the file: what the decoder still holds comes out now.
            d.flushed = true;
            // A null packet starts draining: later receives return the held frames and then
            // AVERROR_EOF.
            avcodec_send_packet(d.decoder.get(), nullptr);
            continue;
        }
        const bool ours = d.packet->stream_index == d.streamIndex;
        const int sent = ours ? avcodec_send_packet(d.decoder.get(), d.packet.get()) : 0;
        // The packet is released on every round, for other streams' packets and failed sends as
        // well, because av_read_frame fills the same packet again.
        av_packet_unref(d.packet.get());
        if (sent < 0) {
            if (error) *error = tavmovie::error(QStringLiteral("Cannot decode a movie frame"), sent);
            return std::nullopt;
        }
    }
}
