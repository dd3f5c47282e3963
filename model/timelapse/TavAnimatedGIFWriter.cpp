/*
 * Encodes images one at a time into a looping GIF through FFmpeg. The first image opens the file
 * and fixes the size; each image is then reduced to a palette of its own, turned into palette
 * indexes and sent to the encoder, whose packets are drained into the muxer. Finishing flushes the
 * encoder, writes the trailer and closes the file, in that order. The first failure is kept and
 * later images are then ignored. As long as the muxer exists the file counts as unfinished, and
 * the destructor removes it.
 */
#include "model/timelapse/TavAnimatedGIFWriter.h"

#include "engine/storage/TavColorCut.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavStorageImages.h"
#include "model/timelapse/TavMovieFFmpeg.h"

extern "C" {
#include <libavutil/opt.h>
}

#include <QFile>

#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace {
constexpr int kGIFCentisecondsPerSecond = 100;
constexpr int kGIFPaletteSize = 256;
// The last palette entry is the transparent one; the image's own colours take the others.
constexpr int kGIFTransparentIndex = kGIFPaletteSize - 1;
constexpr int kGIFOpaqueAlpha = 128;
constexpr int64_t kGIFRGBA8Format = 5;

// The palette of one image and the nearest entry of each colour at 5 bits a channel, found when
// first asked.
class GIFPalette {
public:
    // Takes at most 255 colours, so that none lands on the transparent index. Channels go from 0…1
    // to 0…255 by rounding: 0.5 becomes 128. A -1 in m_nearest marks a colour not looked up yet.
    explicit GIFPalette(const QList<TavColor>& colors)
    {
        m_nearest.fill(-1);
        for (const TavColor& color : colors) {
            if (m_colors.size() >= size_t(kGIFTransparentIndex)) break;
            const auto channel = [](double value) { return int(std::lround(std::clamp(value, 0.0, 1.0) * 255)); };
            m_colors.push_back({channel(color.red()), channel(color.green()), channel(color.blue())});
        }
    }
    // The entries as the encoder reads them, 0xAARRGGBB. The encoder takes the entry of least
    // alpha for the transparent one, so only that one is clear and unused entries are opaque.
    void fill(uint32_t* entries) const
    {
        for (int i = 0; i < kGIFPaletteSize; ++i) entries[i] = 0xff000000u;
        entries[kGIFTransparentIndex] = 0;
        for (size_t i = 0; i < m_colors.size(); ++i)
            entries[i] = 0xff000000u | uint32_t(m_colors[i][0]) << 16 | uint32_t(m_colors[i][1]) << 8 | uint32_t(m_colors[i][2]);
    }
    // The key is the top five bits of each channel: (200, 100, 50) gives 25 << 10 | 12 << 5 | 6 =
    // 25990, and (207, 103, 55) gives the same. The first colour asked for under a key is the one
    // measured against the palette; the others with that key share its answer.
    uint8_t indexOf(int red, int green, int blue)
    {
        // Without colours there is nothing to be nearest to, so opaque pixels take the transparent
        // entry too.
        if (m_colors.empty()) return kGIFTransparentIndex;
        const int key = (red >> 3) << 10 | (green >> 3) << 5 | (blue >> 3);
        // A reference, so the search below writes its result straight into the cache.
        int16_t& cached = m_nearest[size_t(key)];
        if (cached < 0) {
            int best = std::numeric_limits<int>::max();
            for (size_t i = 0; i < m_colors.size(); ++i) {
                const int dr = m_colors[i][0] - red, dg = m_colors[i][1] - green, db = m_colors[i][2] - blue;
                const int distance = dr * dr + dg * dg + db * db;
                // Strictly less: of two equally distant colours the earlier one wins.
                if (distance < best) {
                    best = distance;
                    cached = int16_t(i);
                }
            }
        }
        return uint8_t(cached);
    }

private:
    std::vector<std::array<int, 3>> m_colors;
    // Three channels of five bits make 32768 keys. The type is signed and wider than a byte to
    // hold -1 beside the indexes 0 to 254.
    std::array<int16_t, 1 << 15> m_nearest;
};
}  // namespace

// What lives as long as the file is being written. Members are destroyed in reverse order, so the
// packet, frame and encoder go before the output context. The stream belongs to that context and
// is not freed on its own.
struct TavAnimatedGIFWriter::Muxer {
    struct FormatContextFree {
        void operator()(AVFormatContext* output) const
        {
            // Freeing the format context does not close its file, so that comes first. avio_closep
            // also clears the pointer, so a file finalize has closed is passed over here.
            if (output->pb) avio_closep(&output->pb);
            avformat_free_context(output);
        }
    };
    std::unique_ptr<AVFormatContext, FormatContextFree> output;
    tavmovie::CodecContext encoder;
    tavmovie::Frame frame;
    tavmovie::Packet packet;
    AVStream* stream = nullptr;
    QSize size;
};

std::unique_ptr<TavAnimatedGIFWriter> TavAnimatedGIFWriter::createWithPathImageCountFramesPerSecond(const QString& path, int imageCount,
                                                                                                     int framesPerSecond)
{
    return std::unique_ptr<TavAnimatedGIFWriter>(new TavAnimatedGIFWriter(path, imageCount, framesPerSecond));
}

TavAnimatedGIFWriter::TavAnimatedGIFWriter(const QString& path, int imageCount, int framesPerSecond)
    : m_path(path), m_imageCount(imageCount), m_framesPerSecond(framesPerSecond)
{
    // A constructor cannot return an error, so it is kept: addImage then does nothing and finalize
    // reports it. The check also keeps the frame rate, a divisor in encode, above 0.
    if (imageCount < 1 || framesPerSecond < 1) m_failure = writeError(QStringLiteral("An animation needs images and a frame rate"));
}

// A successful finalize has reset m_muxer, so a finished file is left alone.
TavAnimatedGIFWriter::~TavAnimatedGIFWriter()
{
    // An animation left unfinished is no file. The muxer holds the last image until its trailer
    // is written, so the trailer goes into the file that is then removed.
    if (!m_muxer) return;
    if (m_muxer->output->pb) av_write_trailer(m_muxer->output.get());
    // Closes the file before it is removed.
    m_muxer.reset();
    QFile::remove(m_path);
}

// Builds everything in a local Muxer and hands it over only once the file is open. A failure
// before that leaves m_muxer null, so the destructor does not touch the path; a failed header
// comes after it, so the destructor removes the file.
std::optional<TavError> TavAnimatedGIFWriter::open(QSize size)
{
    tavmovie::quietenLibraryLog();
    auto muxer = std::make_unique<Muxer>();
    muxer->size = size;
    const QByteArray file = QFile::encodeName(m_path);
    AVFormatContext* output = nullptr;
    if (const int result = avformat_alloc_output_context2(&output, nullptr, "gif", file.constData()); result < 0)
        return tavmovie::error(QStringLiteral("Cannot prepare the animation ") + m_path, result);
    muxer->output.reset(output);
    const AVCodec* encoder = avcodec_find_encoder(AV_CODEC_ID_GIF);
    if (!encoder) return writeError(QStringLiteral("No GIF encoder"));
    muxer->encoder.reset(avcodec_alloc_context3(encoder));
    muxer->frame.reset(av_frame_alloc());
    muxer->packet.reset(av_packet_alloc());
    muxer->stream = avformat_new_stream(output, nullptr);
    if (!muxer->encoder || !muxer->frame || !muxer->packet || !muxer->stream) return tavmovie::error(QStringLiteral("Cannot prepare the animation"), AVERROR(ENOMEM));
    AVCodecContext* context = muxer->encoder.get();
    context->width = size.width();
    context->height = size.height();
    context->pix_fmt = AV_PIX_FMT_PAL8;
    context->time_base = AVRational{1, kGIFCentisecondsPerSecond};
    // Each image stands alone: its own palette, no cropping against the image before it.
    av_opt_set_int(context->priv_data, "gifflags", 0, 0);
    if (const int result = avcodec_open2(context, encoder, nullptr); result < 0) return tavmovie::error(QStringLiteral("Cannot open the GIF encoder"), result);
    muxer->stream->time_base = context->time_base;
    if (const int result = avcodec_parameters_from_context(muxer->stream->codecpar, context); result < 0)
        return tavmovie::error(QStringLiteral("Cannot prepare the animation"), result);
    // Format and size have to be set before the buffers are asked for, as they decide the planes:
    // the indexes in data[0] and the palette in data[1].
    muxer->frame->format = AV_PIX_FMT_PAL8;
    muxer->frame->width = size.width();
    muxer->frame->height = size.height();
    if (const int result = av_frame_get_buffer(muxer->frame.get(), 0); result < 0) return tavmovie::error(QStringLiteral("Cannot prepare the animation"), result);
    if (const int result = avio_open(&output->pb, file.constData(), AVIO_FLAG_WRITE); result < 0)
        return tavmovie::error(QStringLiteral("Cannot create the animation ") + m_path, result);
    m_muxer = std::move(muxer);
    AVDictionary* options = nullptr;
    av_dict_set(&options, "loop", "0", 0);
    const int header = avformat_write_header(output, &options);
    // The header call leaves the options it did not use in the dictionary, so it is freed whether
    // the call succeeded or not.
    av_dict_free(&options);
    if (header < 0) return tavmovie::error(QStringLiteral("Cannot write the animation ") + m_path, header);
    return std::nullopt;
}

std::optional<TavError> TavAnimatedGIFWriter::drain(int64_t duration)
{
    Muxer& muxer = *m_muxer;
    for (;;) {
        const int result = avcodec_receive_packet(muxer.encoder.get(), muxer.packet.get());
        // Both are normal ends: the encoder wants another image, or it has been flushed and has no
        // more packets.
        if (result == AVERROR(EAGAIN) || result == AVERROR_EOF) return std::nullopt;
        if (result < 0) return tavmovie::error(QStringLiteral("Cannot encode an animation image"), result);
        muxer.packet->stream_index = muxer.stream->index;
        if (muxer.packet->duration <= 0) muxer.packet->duration = duration;
        // Writing the header may give the stream another time base than the one asked for, so
        // times are converted from the encoder's.
        av_packet_rescale_ts(muxer.packet.get(), muxer.encoder->time_base, muxer.stream->time_base);
        // This call takes over the packet's data and leaves the packet blank, ready for the next
        // round.
        if (const int written = av_interleaved_write_frame(muxer.output.get(), muxer.packet.get()); written < 0)
            return tavmovie::error(QStringLiteral("Cannot write the animation"), written);
    }
}

// Needs an open muxer and an image of its size, both seen to by addImage: the loops below run over
// the image's rows and columns and write into a frame of the size given to open.
std::optional<TavError> TavAnimatedGIFWriter::encode(const QImage& image)
{
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
    auto storage = TavStorage2::createWithSizeColorFormat(TavSize(rgba.width(), rgba.height()), std::nullopt, kGIFRGBA8Format);
    if (auto failure = TavStorageImages::loadCGImage(*storage, rgba)) return failure;
    GIFPalette palette(TavColorCut::createWithStorage(*storage)->generatePallete(kGIFTransparentIndex));
    storage.reset();

    Muxer& muxer = *m_muxer;
    AVFrame* frame = muxer.frame.get();
    // The encoder may still hold the buffers of the image before. In that case the frame gets new
    // ones here, so its data pointers and line size are read only afterwards.
    if (const int result = av_frame_make_writable(frame); result < 0) return tavmovie::error(QStringLiteral("Cannot encode an animation image"), result);
    palette.fill(reinterpret_cast<uint32_t*>(frame->data[1]));
    for (int y = 0; y < rgba.height(); ++y) {
        const uchar* source = rgba.constScanLine(y);
        uint8_t* target = frame->data[0] + ptrdiff_t(y) * frame->linesize[0];
        for (int x = 0; x < rgba.width(); ++x, source += 4)
            target[x] = source[3] < kGIFOpaqueAlpha ? uint8_t(kGIFTransparentIndex) : palette.indexOf(source[0], source[1], source[2]);
    }
    // Image k starts at k/fps s, in whole hundredths.
    const auto at = [this](int k) { return int64_t(std::llround(double(k) * kGIFCentisecondsPerSecond / m_framesPerSecond)); };
    // At 30 images a second the starts are 0, 3, 7 and 10 hundredths, so the durations are 3, 4
    // and 3. Rounding each start, and not adding up rounded durations, keeps the error from
    // growing.
    frame->pts = at(m_imagesAdded);
    if (const int result = avcodec_send_frame(muxer.encoder.get(), frame); result < 0)
        return tavmovie::error(QStringLiteral("Cannot encode an animation image"), result);
    // The muxer times an image by the next one; the last one by its own duration.
    return drain(at(m_imagesAdded + 1) - frame->pts);
}

// The order of the checks matters: a null image is refused before its size could open the file,
// and the size is compared only once a muxer exists. The count goes up only after an image is
// encoded, since it also gives the next start time.
void TavAnimatedGIFWriter::addImage(const QImage& image)
{
    if (m_failure) return;
    if (m_imagesAdded >= m_imageCount) m_failure = writeError(QStringLiteral("More images than the animation holds"));
    else if (image.isNull()) m_failure = writeError(QStringLiteral("An animation image has no pixels"));
    else if (!m_muxer) m_failure = open(image.size());
    else if (image.size() != m_muxer->size) m_failure = writeError(QStringLiteral("The animation's images differ in size"));
    if (m_failure) return;
    m_failure = encode(image);
    if (!m_failure) ++m_imagesAdded;
}

// Each step runs only if those before it succeeded. Matching counts also mean that m_muxer exists,
// as the constructor refuses a count below 1. After a failure the muxer stays, which makes the
// destructor remove the file.
std::optional<TavError> TavAnimatedGIFWriter::finalize()
{
    if (!m_failure && m_imagesAdded != m_imageCount) m_failure = writeError(QStringLiteral("The animation misses images"));
    if (!m_failure) {
        // A null frame tells the encoder that no more images come, so the drain after it runs to
        // the end of its packets.
        if (const int result = avcodec_send_frame(m_muxer->encoder.get(), nullptr); result < 0)
            m_failure = tavmovie::error(QStringLiteral("Cannot finish the animation"), result);
    }
    if (!m_failure) m_failure = drain(0);
    if (!m_failure) {
        if (const int result = av_write_trailer(m_muxer->output.get()); result < 0) m_failure = tavmovie::error(QStringLiteral("Cannot finish the animation"), result);
    }
    if (!m_failure) {
        // Closed here and not left to the deleter, which would drop the error of a last failed
        // write.
        if (const int result = avio_closep(&m_muxer->output->pb); result < 0) m_failure = tavmovie::error(QStringLiteral("Cannot finish the animation"), result);
    }
    if (m_failure) {
        // Not an error of the kind asked: every failure of the file is the write error.
        if (m_failure->code != 512) m_failure = writeError(m_failure->message);
        return m_failure;
    }
    m_muxer.reset();
    return std::nullopt;
}
