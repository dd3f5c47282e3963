/*
 * Creates the blur and sharpen drawable and configures its draw operation. Each new operation
 * starts without the blur-or-sharpen choice, which is written when the tool properties are
 * applied, so an operation has to be set before that happens.
 */
#include "engine/drawables/TavBlurSharpenDrawable.h"

#include "engine/dabs/TavDrawBlurSharpenOperation.h"
#include "engine/drawables/TavDrawableDabModes.h"

namespace {
const bool tavBlurSharpenDrawableRegistered =
    TavDrawable3::registerClass(QStringLiteral("TavBlurSharpenDrawable"), &TavBlurSharpenDrawable::newBlurSharpenDrawable);
}  // namespace

std::shared_ptr<TavDrawable3> TavBlurSharpenDrawable::newBlurSharpenDrawable()
{
    // The constructor is protected, so std::make_shared could not call it.
    return std::shared_ptr<TavBlurSharpenDrawable>(new TavBlurSharpenDrawable());
}

void TavBlurSharpenDrawable::updateDrawOperationWithSecondBrush(bool)
{
    // The argument is unnamed because both brushes get the same kind of operation.
    auto made = TavOperation2::createAsBase<TavDrawBlurSharpenOperation>();
    made->setFiltering(TavDrawableDabModes::kLinearFiltering);
    setDrawOperation(made);
}

void TavBlurSharpenDrawable::updateFromToolPropertiesWithSecondBrush(bool secondBrush)
{
    drawOperation()->setParameterForName(m_blurOrSharpen, QStringLiteral("blurOrSharpen"));
    TavProcessingDrawable::updateFromToolPropertiesWithSecondBrush(secondBrush);
}
