/*
 * Runs the edge detect kernel as a filter without properties of its own: one node is added at
 * initialisation, and updateOperationsParameters sends it a fixed set of values.
 */
#include "engine/filters/TavEdgeDetectSimpleFilter.h"

#include "engine/gpu/TavNode3.h"
#include "engine/kernels/TavEdgeDetectOperation.h"

namespace {
const bool tavEdgeDetectSimpleFilterRegistered =
    TavFilterable::registerFilterClass<TavEdgeDetectSimpleFilter>(TavEdgeDetectSimpleFilter::kClassName);
}  // namespace

TavMerger::Ptr TavEdgeDetectSimpleFilter::newEmpty() { return Ptr(new TavEdgeDetectSimpleFilter); }

void TavEdgeDetectSimpleFilter::initWithImageMerger(const ImagePtr& image, const Ptr& merger)
{
    TavFilterable::initWithImageMerger(image, merger);
    addFilterNode(createNodeWithNameOperation(QStringLiteral("Filter Node"), &TavOperation2::createAsBase<TavEdgeDetectOperation>));
}

void TavEdgeDetectSimpleFilter::updateOperationsParameters()
{
    TavFilterable::updateOperationsParameters();
    const auto operation = filterOperation();
    if (!operation) return;
    // The literals decide the type each QVariant carries: 2 travels as an int, 0.0 and 1.0 as
    // doubles, false as a bool. Changing 1.0 to 1 would hand the kernel an int.
    const std::pair<const char*, QVariant> fixed[] = {{"edgeMode", 2}, {"blurRadius", 0.0}, {"threshold", 0},
                                                      {"amount", 1.0}, {"colorMode", 2},    {"black", false}};
    for (const auto& [name, value] : fixed) operation->setParameterForName(value, QLatin1String(name));
}
