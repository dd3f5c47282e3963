/*
 * Sets FFmpeg's process-wide log level once, whichever thread asks first, and turns its negative
 * return codes into TavError values with FFmpeg's text after the caller's.
 */
#include "model/timelapse/TavMovieFFmpeg.h"

extern "C" {
#include <libavutil/error.h>
#include <libavutil/log.h>
}

#include <mutex>

namespace tavmovie {

void quietenLibraryLog()
{
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_level(AV_LOG_ERROR); });
}

TavError error(const QString& what, int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return TavError{TavError::kCocoaDomain, 512, what + QStringLiteral(": ") + QString::fromUtf8(text)};
}

}  // namespace tavmovie
