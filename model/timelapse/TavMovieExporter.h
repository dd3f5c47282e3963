#pragma once
// Renders a composition into a QuickTime movie on a worker thread: every output frame k (at
// k / fps s) shows the entry it falls in, at the source time the entry maps it to, as the last
// frame decoded at or before that time; the frame is fitted onto black (bicubic), the animation
// tool's layers are drawn over it, and it is encoded as H.264 (preset medium, constant rate factor
// 18) with the index at the front. Sources are opened with the validated reader: an entry whose
// file cannot be used, or that stops decoding, holds the last frame it gave.
//
// One exporter exists at a time in the whole process: asking for a second one while the first
// lives fails at once. An export that fails leaves no output file.

#include "model/timelapse/TLVideoComposition.h"
#include "platform/TavError.h"

#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

class TavMovieExporter : public std::enable_shared_from_this<TavMovieExporter> {
public:
    enum class Status { Waiting, Exporting, Completed, Failed };

    static std::shared_ptr<TavMovieExporter> createWithCompositionOutputURL(TLVideoComposition composition, const QString& outputURL,
                                                                            std::optional<TavError>* error = nullptr);
    ~TavMovieExporter();
    TavMovieExporter(const TavMovieExporter&) = delete;
    TavMovieExporter& operator=(const TavMovieExporter&) = delete;

    // Starts the export on a worker thread; the handler runs on that thread when it has ended.
    // An exporter exports once.
    void exportAsynchronouslyWithCompletionHandler(std::function<void()> handler);

    Status status() const { return m_status; }
    // Output frames done over all of them.
    float progress() const { return m_progress; }
    std::optional<TavError> error() const;
    const QString& outputURL() const { return m_outputURL; }
    const TLVideoComposition& composition() const { return m_composition; }

    // Tests: the next export fails before its first frame.
    static void failNextExportForTesting();

private:
    TavMovieExporter(TLVideoComposition composition, const QString& outputURL);
    std::optional<TavError> run();

    TLVideoComposition m_composition;
    QString m_outputURL;
    std::atomic<Status> m_status{Status::Waiting};
    std::atomic<float> m_progress{0};
    mutable std::mutex m_errorMutex;
    std::optional<TavError> m_error;
};
