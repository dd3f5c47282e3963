/*
 * Registers the diffuse filter under its class name when the program loads and builds it around a
 * single diffuse node. The properties hold the amount and edge mode; updateOperationsParameters
 * copies them, together with the object's stored seed, into the kernel.
 */
#include "engine/filters/TavDiffuseFilter.h"

#include "engine/filters/TavBlurFilterProperties.h"
#include "engine/gpu/TavNode3.h"
#include "engine/kernels/TavDiffuseOperation.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "engine/storage/TavProcessRandom.h"

namespace {
const bool tavDiffuseFilterRegistered = TavFilterable::registerFilterClass<TavDiffuseFilter>(TavDiffuseFilter::kClassName);
}  // namespace

TavMerger::Ptr TavDiffuseFilter::newEmpty() { return Ptr(new TavDiffuseFilter); }

QString TavDiffuseFilter::description() const { return nameWithKey("Diffuse"); }

void TavDiffuseFilter::initWithImageMerger(const ImagePtr& image, const Ptr& merger)
{
    TavFilterable::initWithImageMerger(image, merger);
    addFilterNode(createNodeWithNameOperation(QStringLiteral("Filter Node"), &TavOperation2::createAsBase<TavDiffuseOperation>));
}

void TavDiffuseFilter::buildProperties()
{
    TavFilterable::buildProperties();
    // Drawn while the properties are built and not in updateOperationsParameters, so repeated
    // updates send the same number; a draw there would reshuffle the scatter with every change.
    m_randomSeed = TavProcessRandom::randomFraction();
    properties()->addRangedPropertyWithKey(blurproperty::kAmount, QStringLiteral("Amount"), 0, 500, 10, 1)->setIncrementStep(1);
    blurproperty::addEdgeMode(*properties());
}

void TavDiffuseFilter::updateOperationsParameters()
{
    TavFilterable::updateOperationsParameters();
    const auto operation = filterOperation();
    if (!operation) return;
    // Both values go out through integerForKey, so the kernel receives whole numbers.
    operation->setParameterForName(properties()->integerForKey(blurproperty::kEdgeMode), blurproperty::kEdgeMode);
    operation->setParameterForName(properties()->integerForKey(blurproperty::kAmount), blurproperty::kAmount);
    operation->setParameterForName(m_randomSeed, QStringLiteral("randomSeed"));
}
