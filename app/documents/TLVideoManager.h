#pragma once
// Carries a document's time-lapse segments into its package ("Videos": "video.mov",
// "video 2.mov", … in recording order) and out of it into the working folders. Segments are
// only copied, never written or merged here. A segment that cannot be copied is reported, but
// never fails a save.

#include "platform/TavError.h"

#include <QString>
#include <QStringList>

#include <optional>

class TavFileWrapper;

class TLVideoManager {
public:
    // The folder's entries, hidden ones skipped, in segment order; empty when there is none.
    static QStringList videosFromURL(const QString& folder);
    // Names without a digit first, then by name with runs of digits compared by value:
    // first.mov, video.mov, video 2.mov, video 10.mov.
    static QStringList sortedVideosByName(const QStringList& paths);

    // "Videos" in the package: every saved segment, then every new one (each new one then moves
    // into the saved segments). No folder when the document has no segment. The result is the
    // last copy failure, if any.
    static std::optional<TavError> writeToURLOriginalContentsURLDocId(const QString& package, const QString& base, const QString& docId);
};
