#include "engine/storage/TavPixelExtent.h"

#include "engine/storage/TavStorageManager.h"
#include "engine/storage/TavStorageResult.h"

#include <cmath>

namespace {
TavPixelExtent::Result refused(int code, const QString& message)
{
    return {{}, TavError{TavError::kDomain, code, message}};
}

double imagePixelLimit() { return double(TavStorageManager::sharedInstance().maxImagePixels()); }
}  // namespace

TavPixelExtent::Result TavPixelExtent::fromSize(TavSize size)
{
    const double w = size.width, h = size.height;
    if (std::isnan(w) || std::isnan(h) || w < 0 || h < 0)
        return refused(TavStorageResult::kUnreadable, QStringLiteral("the image size is not a usable number"));
    // A side within the pixel limit keeps the product below 2^56, so it is exact in int64_t.
    const double limit = imagePixelLimit();
    if (!(w < limit + 1 && h < limit + 1))
        return refused(TavStorageResult::kTooLarge, QStringLiteral("image too large"));
    const TavPixelExtent extent{int64_t(w), int64_t(h)};
    if (double(extent.width * extent.height) > limit)
        return refused(TavStorageResult::kTooLarge, QStringLiteral("image too large"));
    return {extent, std::nullopt};
}

std::optional<int64_t> TavPixelExtent::offsetFromCoordinate(double coordinate)
{
    if (!(std::fabs(coordinate) < imagePixelLimit() + 1)) return std::nullopt;
    return int64_t(coordinate);
}
