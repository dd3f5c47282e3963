/*
 * Blows streaks across an image with one node running TavWindOperation, either along an angle or
 * in relation to a centre, depending on the mode. Properties hold what the user can set; the
 * random seed is the exception and lives in the filter object. Handle drags write the centre
 * properties, property changes move or hide the handle, and updateOperationsParameters sends the
 * whole state to the operation. The handle is shown for modes other than 1.
 */
#include "engine/filters/TavWindFilter.h"

#include "engine/filters/TavBlurFilterProperties.h"
#include "engine/filters/TavStylizeFilterProperties.h"
#include "engine/gpu/TavNode3.h"
#include "engine/kernels/TavWindOperation.h"
#include "engine/layers/TavLayerImage.h"
#include "engine/properties/TavOptionLists.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "engine/storage/TavProcessRandom.h"

#include <numbers>

namespace {
const bool tavWindFilterRegistered = TavFilterable::registerFilterClass<TavWindFilter>(TavWindFilter::kClassName);

const QString kWindLength = QStringLiteral("length");
const QString kWindDark = QStringLiteral("dark");
}  // namespace

TavMerger::Ptr TavWindFilter::newEmpty() { return Ptr(new TavWindFilter); }

QString TavWindFilter::description() const { return nameWithKey("Wind"); }

void TavWindFilter::initWithImageMerger(const ImagePtr& image, const Ptr& merger)
{
    TavFilterable::initWithImageMerger(image, merger);
    addFilterNode(createNodeWithNameOperation(QStringLiteral("Filter Node"), &TavOperation2::createAsBase<TavWindOperation>));
}

void TavWindFilter::buildProperties()
{
    TavFilterable::buildProperties();
    // Drawn once per set of properties and sent unchanged with each update. Drawing it during an
    // update instead would give a different random pattern at each slider step and again at the
    // apply.
    m_randomSeed = TavProcessRandom::randomFraction();
    TavProperties& p = *properties();
    // Whole numbers from 1 to 3, starting at 1; the named option list supplies the entries to
    // choose from.
    const auto mode = p.addRangedPropertyWithKey(kMode, QStringLiteral("Mode"), 1, 3, 1, 1);
    mode->setDataObj(TavOptionLists::containerWithName(QStringLiteral("stylizeDirectionContainer")));
    mode->setToolTipName(QStringLiteral("Mode"));
    blurproperty::addPixelLength(p, kWindLength, QStringLiteral("Length"), 1, 150, 40, 0);
    // Starts at π/2, a quarter turn.
    stylizeproperty::addAngle(p, std::numbers::pi_v<float> / 2, 2);
    stylizeproperty::addCheckBox(p, kWindDark, QStringLiteral("dark"));
    blurproperty::addEdgeMode(p);
    // The centre may lie up to one document side outside the image. For a width of 800 it runs
    // from -800 to 1600 and starts at 400.
    const TavSize size = documentSize();
    blurproperty::addPixelLength(p, kCenterX, QStringLiteral("Center X"), float(-size.width), float(2 * size.width), float(size.width / 2), 1);
    blurproperty::addPixelLength(p, kCenterY, QStringLiteral("Center Y"), float(-size.height), float(2 * size.height), float(size.height / 2), 1);
}

TavSize TavWindFilter::documentSize() const
{
    // Without an image this is a default TavSize, so callers need no null check of their own.
    const auto document = image();
    return document ? document->size() : TavSize();
}

TavPoint TavWindFilter::center() const
{
    return TavPoint(properties()->floatForKey(kCenterX), properties()->floatForKey(kCenterY));
}

void TavWindFilter::updateOperationsParameters()
{
    TavFilterable::updateOperationsParameters();
    const auto operation = filterOperation();
    if (!operation) return;
    const TavProperties& p = *properties();
    // True for the preview and false for the final apply, so the two runs can sample differently.
    operation->setParameterForName(!applying(), QStringLiteral("forceNearest"));
    operation->setParameterForName(p.boolForKey(kWindDark), kWindDark);
    operation->setParameterForName(p.integerForKey(kMode), kMode);
    operation->setParameterForName(p.integerForKey(blurproperty::kEdgeMode), blurproperty::kEdgeMode);
    operation->setParameterForName(p.floatForKey(stylizeproperty::kAngle), stylizeproperty::kAngle);
    // Read as an integer, matching the property's zero decimal places.
    operation->setParameterForName(p.integerForKey(kWindLength), kWindLength);
    operation->setParameterForName(m_randomSeed, QStringLiteral("randomSeed"));
    operation->setParameterForName(QVariant::fromValue(center()), QStringLiteral("windCenter"));
    const TavSize size = documentSize();
    // The conversion to int cuts off any fraction of a pixel.
    operation->setParameterForName(int(size.width), QStringLiteral("imageWidth"));
    operation->setParameterForName(int(size.height), QStringLiteral("imageHeight"));
}

void TavWindFilter::addHelpers()
{
    m_centerHelper = addMovablePivotHelper();
    if (!m_centerHelper) return;
    m_centerHelper->setLocation(center());
    m_centerHelper->setReceivesAllEvents(true);
    // The mode may already be 1 here, as it is by default, so a new handle has to be hidden at
    // once instead of at the next mode change.
    showHideHelper();
}

void TavWindFilter::showHideHelper()
{
    // Hiding keeps the handle object and its location, so switching to mode 2 or 3 shows it again
    // at the current centre.
    if (m_centerHelper) m_centerHelper->setHidden(properties()->integerForKey(kMode) == 1);
}

// A press and a drag step do the same thing: the handle's absolute location becomes the centre.
void TavWindFilter::beginHandle(const std::shared_ptr<TavHandle>& handle) { moveCenterToLocation(handle->location()); }

void TavWindFilter::moveHandle(const std::shared_ptr<TavHandle>& handle) { moveCenterToLocation(handle->location()); }

void TavWindFilter::moveCenterToLocation(TavPoint location)
{
    properties()->setFloatForKey(float(location.x), kCenterX);
    properties()->setFloatForKey(float(location.y), kCenterY);
}

void TavWindFilter::propertyChanged(const QString& key)
{
    // The handle keeps following the centre while it is hidden.
    if (m_centerHelper && (key == kCenterX || key == kCenterY)) m_centerHelper->setLocation(center());
    if (key == kMode) showHideHelper();
    TavFilterable::propertyChanged(key);
}

void TavWindFilter::cleanup()
{
    // Removed and forgotten before the base cleanup; the null test lets this run when no handle
    // was ever made.
    if (m_centerHelper) m_centerHelper->remove();
    m_centerHelper.reset();
    TavFilterable::cleanup();
}
