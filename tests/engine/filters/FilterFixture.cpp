/*
 * Builds the test filters' node graphs and registers GreenFilter under its class name. A filter's
 * setup runs the base class first and then adds one node with its operation;
 * updateOperationsParameters() later hands values to that operation. What happened during a run is
 * noted in static members of the filter classes, where a test can read it without holding the
 * operation. Those values last from one test to the next unless something resets them.
 */
#include "tests/engine/filters/FilterFixture.h"

#include "engine/gpu/TavFillOperation.h"
#include "engine/kernels/TavBoxBlurOperation.h"

namespace {

// Fills its output with blue and notes what it was given.
class PlainBlueOperation : public TavOperation2 {
public:
    void process() override
    {
        PlainBlueFilter::outputSize = outputStorage()->size();
        PlainBlueFilter::outputName = outputStorage()->name();
        PlainBlueFilter::hadInput = inputStorage1() != nullptr;
        outputStorage()->fillWithColor(TavColor(0, 0, 1, 1));
    }

protected:
    // The constructor is protected, so the base class needs friendship to create the operation.
    friend class TavOperation2;
    PlainBlueOperation() = default;
};

// The lambda captures nothing; the filter type is fixed by the template argument.
template<class T>
bool registerTestFilter(const QString& name)
{
    return TavLayerFilters::registerFilter(name, [](const TavMerger::ImagePtr& image, const TavMerger::Ptr& merger) {
        return TavFilterable::createWithImageMerger<T>(image, merger);
    });
}
// Initialising this constant performs the registration, before any test body runs.
[[maybe_unused]] const bool testFiltersRegistered = registerTestFilter<GreenFilter>(GreenFilter::kClassName);

}  // namespace

void GreenFilter::initWithImageMerger(const ImagePtr& image, const Ptr& merger)
{
    TavFilterable::initWithImageMerger(image, merger);
    addFilterNode(createNodeWithNameOperation(QStringLiteral("Green Node"), &TavOperation2::createAsBase<TavFillOperation>));
}

void GreenFilter::buildProperties()
{
    TavFilterable::buildProperties();
    addParameter(QStringLiteral("amount"), "Amount", 0, 100, 10, 1);
}

void GreenFilter::updateOperationsParameters()
{
    TavFilterable::updateOperationsParameters();
    ++parameterUpdates;
    // Records whether the latest update came while the filter was applying.
    applyingAtLastUpdate = applying();
    filterOperation()->setInputColorPixel(TavColor(0, 1, 0, 1));
    filterOperation()->setInputAlpha(1);
}

void PlainBlueFilter::initWithImageMerger(const ImagePtr& image, const Ptr& merger)
{
    TavFilterable::initWithImageMerger(image, merger);
    addFilterNode(createNodeWithNameOperation(QStringLiteral("Plain Node"), &TavOperation2::createAsBase<PlainBlueOperation>));
}

void TwoPhaseBlurFilter::initWithImageMerger(const ImagePtr& image, const Ptr& merger)
{
    TavFilterable::initWithImageMerger(image, merger);
    addFilterNode(createNodeWithNameOperation(QStringLiteral("Blur Node"), &TavOperation2::createAsBase<TavBoxBlurOperation>));
}

void TwoPhaseBlurFilter::updateOperationsParameters()
{
    TavFilterable::updateOperationsParameters();
    filterOperation()->setParameterForName(4, QStringLiteral("radius"));
}
