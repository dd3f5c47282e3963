/*
 * Renders a composition into a movie file on a thread of its own, frame by frame: the entry due at
 * that frame gives the fitted source image, the animation layers are drawn over it and the writer
 * appends it. Sources are only decoded forward, so the times asked of an entry must not go back.
 * One slot for the whole process is claimed on creation and given back when the export ends, or on
 * destruction if it never started. The status and the error behind its mutex tell other threads
 * the outcome.
 */
#include "model/timelapse/TavMovieExporter.h"

#include "model/timelapse/TavMovieFFmpeg.h"
#include "model/timelapse/TavMovieReader.h"
#include "model/timelapse/TavMovieWriter.h"
#include "platform/TavBreadcrumbs.h"

#include <QFile>

#include <algorithm>
#include <cmath>
#include <thread>

namespace {

// The one exporter the process may have; claimed when it is made, given back when its export ends.
std::atomic<bool> g_exporterSlotTaken{false};
// Used up by the next run, so one request fails one export.
std::atomic<bool> g_failNextExport{false};

// A decoded frame belongs to an output time up to this much before its own time (rounding of
// times computed in different time scales).
constexpr double kFrameTimeTolerance = 1e-4;

// The frames of one entry, decoded forward and fitted onto the render size.
class EntryFrames {
public:
    EntryFrames(const TLVideoComposition::Entry& entry, QSize renderSize) : m_entry(entry), m_fitted(renderSize, QImage::Format_RGBA8888_Premultiplied)
    {
        // Stays the picture if the file cannot be read, so such an entry shows black for its span
        // and the export goes on.
        m_fitted.fill(Qt::black);
        std::optional<TavError> error;
        m_reader = TavMovieReader::createValidatedWithPath(entry.file, &error);
        if (!m_reader) TavBreadcrumbs::leave(QStringLiteral("Movie not merged: ") + (error ? error->message : entry.file));
    }

    // The fitted frame shown at this time of the output.
    const QImage& frameAtOutputTime(double time)
    {
        // Passes over the frames whose time has come and leaves the first later one in m_pending
        // for the next call. With source frames at 0, 0.1 and 0.2 s, source time 0.15 shows the
        // one at 0.1 while 0.2 waits. If nothing new is due the fitted image stays, which also
        // holds the last frame past the source's end.
        const double sourceTime = TLVideoComposition::sourceTimeInEntry(m_entry, time);
        QImage latest;
        for (;;) {
            if (!m_pending && !m_exhausted) readNext();
            // The entry's first frame shows from its start, whatever its own time.
            if (!m_pending || (m_hasFrame && m_pending->time > sourceTime + kFrameTimeTolerance)) break;
            latest = std::move(m_pending->image);
            m_pending.reset();
            m_hasFrame = true;
        }
        // Only the last of the frames passed over is fitted.
        if (!latest.isNull()) fit(std::move(latest));
        return m_fitted;
    }

private:
    void readNext()
    {
        if (!m_reader) {
            m_exhausted = true;
            return;
        }
        std::optional<TavError> error;
        m_pending = m_reader->nextFrame(&error);
        if (m_pending) return;
        // Frames decoded before an error are kept; the rest of the file is not read.
        if (error) TavBreadcrumbs::leave(QStringLiteral("Movie merged up to a decoding error: ") + m_entry.file + QStringLiteral(": ") + error->message);
        m_exhausted = true;
    }

    // Rounds and clamps the edges to the render size. A 1920 × 1080 source at scale 0.5 and
    // translation (0, 90) in a 960 × 720 frame covers x from 0 to 960 and y from 90 to 630, with
    // black above and below.
    void fit(QImage source)
    {
        const QSize render = m_fitted.size();
        const double scale = m_entry.scale;
        const int left = std::clamp(int(std::lround(m_entry.translation.x())), 0, render.width());
        const int top = std::clamp(int(std::lround(m_entry.translation.y())), 0, render.height());
        const int right = std::clamp(int(std::lround(m_entry.translation.x() + source.width() * scale)), left, render.width());
        const int bottom = std::clamp(int(std::lround(m_entry.translation.y() + source.height() * scale)), top, render.height());
        if (source.size() == render && left == 0 && top == 0 && right == render.width() && bottom == render.height()) {
            m_fitted = std::move(source);
            // Changes the label and not the bytes, so that m_fitted keeps one format; for opaque
            // pixels both formats hold the same values.
            m_fitted.reinterpretAsFormat(QImage::Format_RGBA8888_Premultiplied);
            return;
        }
        // Clears the frame shown before, which would otherwise remain around the new one.
        m_fitted.fill(Qt::black);
        if (right <= left || bottom <= top) return;
        // The call either returns the context it is given or frees it and makes another, so
        // ownership is let go first and the result taken back. With unchanged sizes the same
        // context serves every frame.
        m_scaler.reset(sws_getCachedContext(m_scaler.release(), source.width(), source.height(), AV_PIX_FMT_RGBA, right - left, bottom - top, AV_PIX_FMT_RGBA,
                                            SWS_BICUBIC, nullptr, nullptr, nullptr));
        if (!m_scaler) return;
        const uint8_t* const sources[4] = {source.constBits(), nullptr, nullptr, nullptr};
        const int sourceStrides[4] = {int(source.bytesPerLine()), 0, 0, 0};
        // Points at the rectangle's first pixel, at 4 bytes a pixel; the stride stays that of the
        // whole image, so each row lands below the last.
        uint8_t* const destinations[4] = {m_fitted.bits() + top * m_fitted.bytesPerLine() + left * 4, nullptr, nullptr, nullptr};
        const int destinationStrides[4] = {int(m_fitted.bytesPerLine()), 0, 0, 0};
        sws_scale(m_scaler.get(), sources, sourceStrides, 0, source.height(), destinations, destinationStrides);
    }

    // Not a copy: the entry has to outlive this object. run passes entries of the exporter's own
    // composition.
    const TLVideoComposition::Entry& m_entry;
    std::unique_ptr<TavMovieReader> m_reader;
    std::optional<TavMovieFrame> m_pending;
    QImage m_fitted;
    tavmovie::ScaleContext m_scaler;
    bool m_hasFrame = false;
    bool m_exhausted = false;
};

}  // namespace

std::shared_ptr<TavMovieExporter> TavMovieExporter::createWithCompositionOutputURL(TLVideoComposition composition, const QString& outputURL,
                                                                                   std::optional<TavError>* error)
{
    bool expected = false;
    // Test and claim are one atomic step, so of two threads only one gets the slot.
    if (!g_exporterSlotTaken.compare_exchange_strong(expected, true)) {
        if (error) *error = TavError{TavError::kCocoaDomain, 512, QStringLiteral("Another movie is being exported")};
        return nullptr;
    }
    return std::shared_ptr<TavMovieExporter>(new TavMovieExporter(std::move(composition), outputURL));
}

TavMovieExporter::TavMovieExporter(TLVideoComposition composition, const QString& outputURL) : m_composition(std::move(composition)), m_outputURL(outputURL) {}

// The status is asked because, after an export, the slot may already belong to another exporter.
TavMovieExporter::~TavMovieExporter()
{
    // An exporter that never exported still held the slot.
    if (m_status == Status::Waiting) g_exporterSlotTaken = false;
}

std::optional<TavError> TavMovieExporter::error() const
{
    std::lock_guard lock(m_errorMutex);
    return m_error;
}

void TavMovieExporter::failNextExportForTesting()
{
    g_failNextExport = true;
}

void TavMovieExporter::exportAsynchronouslyWithCompletionHandler(std::function<void()> handler)
{
    Status waiting = Status::Waiting;
    // Only the first call gets past this; a later one returns without its handler being called.
    if (!m_status.compare_exchange_strong(waiting, Status::Exporting)) return;
    // The captured shared pointer keeps the exporter alive until the thread is done, even if the
    // caller lets go of it.
    std::thread([self = shared_from_this(), handler = std::move(handler)] {
        std::optional<TavError> failure = self->run();
        if (failure) QFile::remove(self->m_outputURL);
        {
            std::lock_guard lock(self->m_errorMutex);
            self->m_error = failure;
        }
        // Set after the error is stored and the partial file removed, so whoever sees Failed finds
        // both done.
        self->m_status = failure ? Status::Failed : Status::Completed;
        // Given back before the handler runs: the handler may start the next export.
        g_exporterSlotTaken = false;
        if (handler) handler();
    }).detach();
}

std::optional<TavError> TavMovieExporter::run()
{
    if (g_failNextExport.exchange(false)) return TavError{TavError::kCocoaDomain, 512, QStringLiteral("The export failed (test)")};
    const TLVideoComposition& composition = m_composition;
    const int64_t frames = composition.frameCount();
    // Comes before the writer is made and before entries[0] is read below.
    if (composition.entries.empty() || frames < 1 || composition.renderSize.isEmpty())
        return TavError{TavError::kCocoaDomain, 512, QStringLiteral("Nothing to export into ") + m_outputURL};
    TavMovieWriterSettings settings;
    settings.size = composition.renderSize;
    settings.framesPerSecond = std::max(1, composition.framesPerSecond);
    settings.options = TavMovieEncoderOptions::forExport();
    std::optional<TavError> failure;
    const auto writer = TavMovieWriter::createWithPathSettings(m_outputURL, settings, &failure);
    if (!writer) return failure;

    size_t entry = 0;
    auto source = std::make_unique<EntryFrames>(composition.entries[0], composition.renderSize);
    for (int64_t frame = 0; frame < frames; ++frame) {
        // A loop, as several entries can start at one frame: starts of 1.00 and 1.01 s at 30
        // frames a second both round to frame 30, and the later entry is shown.
        while (entry + 1 < composition.entries.size() && frame >= composition.firstFrameOfEntry(entry + 1)) {
            ++entry;
            source = std::make_unique<EntryFrames>(composition.entries[entry], composition.renderSize);
        }
        // Worked out from the index each time, so no rounding error adds up over a long movie.
        const double time = double(frame) / settings.framesPerSecond;
        // Shares its pixels with the fitted image until the layers are painted, which detaches it.
        // The fitted image thus stays without layers for the next frame that shows it again.
        QImage picture = source->frameAtOutputTime(time);
        composition.drawAnimationToolOverFrame(picture, time);
        if ((failure = writer->appendImageAtFrameRepeated(picture, frame))) return failure;
        // Reaches 1 with the last frame appended, before the writer has finished the file; the
        // status tells when the export is over.
        m_progress = float(double(frame + 1) / double(frames));
    }
    return writer->finish();
}
