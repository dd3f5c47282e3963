/*
 * Puts the pattern node where the fill drawable expects its colour node, and sets up and releases
 * the pattern around the base class's own life cycle.
 */
#include "engine/drawables/TavPatternFillDrawable.h"

#include "engine/gpu/TavNode3.h"

namespace {
const bool tavPatternFillDrawableRegistered =
    TavDrawable3::registerClass(QStringLiteral("TavPatternFillDrawable"), &TavPatternFillDrawable::newPatternFillDrawable);
}  // namespace

std::shared_ptr<TavDrawable3> TavPatternFillDrawable::newPatternFillDrawable()
{
    return std::shared_ptr<TavPatternFillDrawable>(new TavPatternFillDrawable());
}

void TavPatternFillDrawable::initWithImageMergerFormat(const ImagePtr& image, const std::shared_ptr<TavLoadContentMerger>& merger, int format)
{
    // The pattern comes first, so that processedMipmapNode can already answer its node during the
    // base initialisation.
    initPattern();
    setFillOpacity(1);
    setFillBlendMode(1);
    TavFillDrawable::initWithImageMergerFormat(image, merger, format);
}

void TavPatternFillDrawable::cleanup()
{
    if (m_cleanedUp) return;
    m_cleanedUp = true;
    cleanupPattern();
    TavFillDrawable::cleanup();
}
