/*
 * Turns sizes and points given in doubles into integers, checking the range before each cast. The
 * pixel limit is asked of the shared storage manager on every call.
 */
#include "engine/storage/TavPixelExtent.h"

#include "engine/storage/TavStorageManager.h"
#include "engine/storage/TavStorageResult.h"

#include <cmath>

namespace {
TavPixelExtent::Result refused(int code, const QString& message)
{
    return {{}, TavError{TavError::kDomain, code, message}};
}

uint64_t imagePixelLimit() { return TavStorageManager::sharedInstance().maxImagePixels(); }
}  // namespace

TavPixelExtent::Result TavPixelExtent::fromSize(TavSize size)
{
    const double w = size.width, h = size.height;
    // The sign is tested before truncation, so −0.5 is refused although it would truncate to 0.
    // Zero sides pass and give an empty extent.
    if (std::isnan(w) || std::isnan(h) || w < 0 || h < 0)
        return refused(TavStorageResult::kUnreadable, QStringLiteral("the image size is not a usable number"));
    // Sides within the pixel limit convert exactly and keep their product far inside 64 bits.
    const double sideLimit = double(imagePixelLimit()) + 1;
    if (!(w < sideLimit && h < sideLimit)) return refused(TavStorageResult::kTooLarge, QStringLiteral("image too large"));
    const TavPixelExtent extent{int64_t(w), int64_t(h)};
    // Sides that fit singly can still be too much together: with a limit of 100, 20 × 10 is
    // refused here.
    if (uint64_t(extent.width) * uint64_t(extent.height) > imagePixelLimit())
        return refused(TavStorageResult::kTooLarge, QStringLiteral("image too large"));
    return {extent, std::nullopt};
}

std::optional<TavPixelExtent::Offset> TavPixelExtent::offsetOfPoint(TavPoint point)
{
    const double reach = double(imagePixelLimit()) + 1;
    // Written as a negated comparison so that NaN, which fails every comparison, is refused too.
    if (!(std::fabs(point.x) < reach && std::fabs(point.y) < reach)) return std::nullopt;
    return Offset{int64_t(point.x), int64_t(point.y)};
}
