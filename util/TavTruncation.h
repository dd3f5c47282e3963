#pragma once
// Truncation toward zero to a 32-bit integer, as a C cast would do it, without its undefined
// behaviour: values beyond the range saturate and NaN gives 0.

#include <climits>
#include <cmath>

inline int truncatedInt(double value)
{
    if (std::isnan(value)) return 0;
    if (value >= double(INT_MAX)) return INT_MAX;
    if (value <= double(INT_MIN)) return INT_MIN;
    return int(value);
}
