#pragma once
// Time spent on a picture in hours and minutes, abbreviated, without zero units at either end:
// "1 hr, 5 min", "2 hr", "5 min"; less than a minute is "0 min". Seconds are dropped, not rounded.

#include <QString>

namespace duration_text {
QString abbreviatedHoursAndMinutes(double seconds);
}  // namespace duration_text
