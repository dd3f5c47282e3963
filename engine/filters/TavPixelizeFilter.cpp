#include "engine/filters/TavPixelizeFilter.h"

#include "engine/filters/TavBlurFilterProperties.h"
#include "engine/gpu/TavNode3.h"
#include "engine/kernels/TavPixelizeOperation.h"
#include "engine/properties/TavCurvature.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "engine/properties/TavUnitProcessor.h"

namespace {
const bool tavPixelizeFilterRegistered = TavFilterable::registerFilterClass<TavPixelizeFilter>(TavPixelizeFilter::kClassName);

const QString kPixelizeSize = QStringLiteral("size");
const QString kPixelizeRatio = QStringLiteral("ratio");
}  // namespace

TavMerger::Ptr TavPixelizeFilter::newEmpty() { return Ptr(new TavPixelizeFilter); }

QString TavPixelizeFilter::description() const { return nameWithKey("Pixelize"); }

void TavPixelizeFilter::initWithImageMerger(const ImagePtr& image, const Ptr& merger)
{
    TavFilterable::initWithImageMerger(image, merger);
    addFilterNode(createNodeWithNameOperation(QStringLiteral("Pixelize Node"), &TavOperation2::createAsBase<TavPixelizeOperation>));
}

void TavPixelizeFilter::buildProperties()
{
    TavFilterable::buildProperties();
    TavProperties& p = *properties();
    const auto size = blurproperty::addPixelLength(p, kPixelizeSize, QStringLiteral("Size"), 1, 300, 20, 0);
    size->setCurvature(TavCurvature::createWithTypeWithMinWithMax(TavCurvature::BlurRadius, 1, 300));
    const auto ratio = p.addRangedPropertyWithKey(kPixelizeRatio, QStringLiteral("Aspect Ratio"), -1, 1, 0, 100);
    ratio->setIncrementStep(0.01f);
    ratio->setDefaultUnit(TavUnitPercent);
    ratio->setDisplayUnit(TavUnitPercent);
    ratio->setBiDirectional(true);
    blurproperty::addEdgeMode(p);
}

void TavPixelizeFilter::updateOperationsParameters()
{
    TavFilterable::updateOperationsParameters();
    const auto operation = filterOperation();
    if (!operation) return;
    operation->setParameterForName(properties()->integerForKey(blurproperty::kEdgeMode), blurproperty::kEdgeMode);
    operation->setParameterForName(properties()->floatForKey(kPixelizeSize), kPixelizeSize);
    operation->setParameterForName(properties()->floatForKey(kPixelizeRatio), kPixelizeRatio);
}
