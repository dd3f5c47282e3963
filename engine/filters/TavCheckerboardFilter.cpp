/*
 * Feeds a checkerboard kernel from two colour slots and four properties. The anchor point is taken
 * once, in buildProperties, and kept in m_origin, while colours and properties are read afresh at
 * each parameter update. A later change of the selection therefore leaves the board where it is,
 * but a new colour is picked up by the next update.
 */
#include "engine/filters/TavCheckerboardFilter.h"

#include "engine/filters/TavNoiseFilterProperties.h"
#include "engine/filters/TavRenderFilterProperties.h"
#include "engine/gpu/TavNode3.h"
#include "engine/kernels/TavCheckerboardOperation.h"
#include "engine/properties/TavProperties.h"

namespace {
const bool tavCheckerboardFilterRegistered =
    TavFilterable::registerFilterClass<TavCheckerboardFilter>(TavCheckerboardFilter::kClassName);

// These strings are both the property keys and the kernel's parameter names.
const QString kBoardSize = QStringLiteral("size"), kBoardOpacity = QStringLiteral("checkerboardOpacity"),
              kBoardOpacity2 = QStringLiteral("checkerboardOpacity2"), kBoardInvert = QStringLiteral("invert");
}  // namespace

TavMerger::Ptr TavCheckerboardFilter::newEmpty() { return Ptr(new TavCheckerboardFilter); }

void TavCheckerboardFilter::initWithImageMerger(const ImagePtr& image, const Ptr& merger)
{
    TavFilterable::initWithImageMerger(image, merger);
    addFilterNode(createNodeWithNameOperation(QStringLiteral("Filter Node"), &TavOperation2::createAsBase<TavCheckerboardOperation>));
}

void TavCheckerboardFilter::buildProperties()
{
    // This comes ahead of the base class, so whatever that reads from the colour slot is already
    // the starting colour.
    renderproperty::startColorBlack(*this);
    TavFilterable::buildProperties();
    TavProperties& p = *properties();
    // Updates reuse this stored point instead of asking for the area again, which keeps the
    // squares from shifting between them.
    m_origin = renderproperty::anchorArea(*this).origin;
    renderproperty::addWholePixels(p, kBoardSize, QStringLiteral("Size"), 10);
    noiseproperty::addPercent(p, kBoardOpacity, QStringLiteral("Opacity"), 0, 1, 1);
    noiseproperty::addPercent(p, kBoardOpacity2, QStringLiteral("Opacity 2"), 0, 1, 1);
    noiseproperty::addSwitch(p, kBoardInvert, QStringLiteral("Invert"), false);
}

void TavCheckerboardFilter::updateOperationsParameters()
{
    TavFilterable::updateOperationsParameters();
    const auto operation = filterOperation();
    if (!operation) return;
    const TavProperties& p = *properties();
    operation->setParameterForName(QVariant::fromValue(m_origin), QStringLiteral("origin"));
    // The swap is left to the kernel: the colours and opacities below are sent in the same order
    // whether or not this is set.
    operation->setParameterForName(p.boolForKey(kBoardInvert), kBoardInvert);
    for (const QString& key : {kBoardSize, kBoardOpacity, kBoardOpacity2}) operation->setParameterForName(p.floatForKey(key), key);
    operation->setParameterForName(QVariant::fromValue(TavLayerFilters::colorOfItem(colorInSlot(0))), QStringLiteral("color"));
    // The second colour is in slot 2, not slot 1; the slot numbers do not follow the numbering of
    // the parameter names.
    operation->setParameterForName(QVariant::fromValue(TavLayerFilters::colorOfItem(colorInSlot(2))), QStringLiteral("color2"));
}
