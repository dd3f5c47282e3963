#include "ui/dialogs/TLDurationFormatter.h"

#include "platform/TavLocalization.h"

#include <algorithm>
#include <cmath>

namespace duration_text {

QString abbreviatedHoursAndMinutes(double seconds)
{
    // A negative or unknown time (a damaged file) reads as none; a huge one stays countable.
    const double counted = std::isfinite(seconds) ? std::clamp(seconds, 0.0, 1e15) : 0.0;
    const qint64 minutes = qint64(counted / 60);
    const qint64 hours = minutes / 60;
    const qint64 rest = minutes % 60;
    const QString hoursText = TavLocalization::tr("Menu", "%1 hr").arg(hours);
    const QString minutesText = TavLocalization::tr("Menu", "%1 min").arg(rest);
    if (hours == 0) return minutesText;
    if (rest == 0) return hoursText;
    return hoursText + QStringLiteral(", ") + minutesText;
}

}  // namespace duration_text
