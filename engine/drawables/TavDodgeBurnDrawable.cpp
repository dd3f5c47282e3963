/*
 * Feeds the tone mode and colour protection to the merge operation and scales the alpha of the
 * dabs. Both overrides extend the paint drawable's own update: the merge parameters are set before
 * the base call, the dab alpha after it.
 */
#include "engine/drawables/TavDodgeBurnDrawable.h"

#include "engine/brushes/TavPaintStroke.h"
#include "engine/gpu/TavNode3.h"
#include "engine/gpu/TavOperation2.h"

namespace {
const bool tavDodgeBurnDrawableRegistered = TavDrawable3::registerClass(QStringLiteral("TavDodgeBurnDrawable"), &TavDodgeBurnDrawable::newDodgeBurnDrawable);
}  // namespace

std::shared_ptr<TavDrawable3> TavDodgeBurnDrawable::newDodgeBurnDrawable()
{
    return std::shared_ptr<TavDodgeBurnDrawable>(new TavDodgeBurnDrawable());
}

void TavDodgeBurnDrawable::updateFromToolPropertiesWithSecondBrush(bool secondBrush)
{
    if (const auto& merge = mergeNode()->operation()) {
        merge->setParameterForName(qlonglong(m_adjustMode), QStringLiteral("adjustMode"));
        merge->setParameterForName(m_protectColors, QStringLiteral("protectColors"));
    }
    TavPaintDrawable::updateFromToolPropertiesWithSecondBrush(secondBrush);
}

void TavDodgeBurnDrawable::updateFromStrokePropertiesFinalizeNodeSecondBrush(const TavPaintStroke& stroke,
                                                                             const std::shared_ptr<TavNode3>& finalizeNode, bool secondBrush)
{
    // The base call comes first so that the scaled alpha below is the last one written. Flow 0.5
    // with a mode factor of 0.5, for example, gives 0.25.
    TavPaintDrawable::updateFromStrokePropertiesFinalizeNodeSecondBrush(stroke, finalizeNode, secondBrush);
    // The warm-up dab keeps its zero alpha.
    if (!fakeDot()) drawOperation()->setInputAlpha(stroke.flow() * flowFactorFromMode());
}
