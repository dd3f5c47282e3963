/*
 * Adds two things to the paint drawable: the sponge mode for the merge operation, once a batch,
 * and the sponge's own input alpha, once a dab.
 */
#include "engine/drawables/TavSpongeDrawable.h"

#include "engine/brushes/TavPaintStroke.h"
#include "engine/gpu/TavNode3.h"
#include "engine/gpu/TavOperation2.h"

namespace {
const bool tavSpongeDrawableRegistered = TavDrawable3::registerClass(QStringLiteral("TavSpongeDrawable"), &TavSpongeDrawable::newSpongeDrawable);
}  // namespace

std::shared_ptr<TavDrawable3> TavSpongeDrawable::newSpongeDrawable()
{
    return std::shared_ptr<TavSpongeDrawable>(new TavSpongeDrawable());
}

void TavSpongeDrawable::updateFromToolPropertiesWithSecondBrush(bool secondBrush)
{
    // The mode belongs to the merge operation, as the dabs are only coverage; with no operation
    // there yet it is skipped.
    if (const auto& merge = mergeNode()->operation()) merge->setParameterForName(qlonglong(m_spongeMode), QStringLiteral("spongeMode"));
    TavPaintDrawable::updateFromToolPropertiesWithSecondBrush(secondBrush);
}

void TavSpongeDrawable::updateFromStrokePropertiesFinalizeNodeSecondBrush(const TavPaintStroke& stroke,
                                                                          const std::shared_ptr<TavNode3>& finalizeNode, bool secondBrush)
{
    // The base step writes the dab's plain flow as input alpha, so it must run before the sponge's
    // value replaces it.
    TavPaintDrawable::updateFromStrokePropertiesFinalizeNodeSecondBrush(stroke, finalizeNode, secondBrush);
    // The warm-up dab keeps its zero alpha.
    if (!fakeDot()) drawOperation()->setInputAlpha(TavPaintDrawableSettings::spongeInputAlpha(stroke.flow()));
}
