/*
 * Reads parameters shared by the kernels and folds unusable values into ones they can compute
 * with.
 */
#include "engine/kernels/TavKernelParameters.h"

#include "engine/gpu/TavOperationParameters.h"

#include <QString>

float TavKernelParameters::radius(const TavOperation2& kernel)
{
    const float r = TavOperationParameters::floatValue(kernel, QLatin1String(kRadius), 0.0f);
    // NaN fails this comparison as well, so it also becomes 0.
    return r > 0 ? r : 0.0f;
}

int TavKernelParameters::edgeMode(const TavOperation2& kernel)
{
    const int mode = TavOperationParameters::intValue(kernel, QLatin1String(kEdgeMode));
    return mode > 0 ? mode : 1;
}
