#include "engine/filters/render/TavCloudsFilter.h"

#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "engine/storage/TavProcessRandom.h"

namespace {
const bool tavCloudsFilterRegistered = registerFilterKind<TavCloudsFilter>();

const QString kCloudRandomize = QStringLiteral("randomize");
constexpr int kCloudNormalBlending = 1;

// A seed in 1 … 1000 from the C library's generator, as every opening draws it.
float drawnSeed() { return 1 + 999 * (float(TavProcessRandom::random() % 1000000) / 1000000.0f); }
}  // namespace

void TavCloudsFilter::addPropertiesAfterRows()
{
    TavProperties& p = *properties();
    const auto seed = p.addRangedPropertyWithKey(kCloudRandomize, QStringLiteral("randomize"), 1, 1000, 1, 1);
    seed->setIncrementStep(1);
    seed->setSave(false);
    // The default is the seed as the set holds it (a whole number), so that Reset comes back to
    // the very same clouds.
    p.setFloatForKey(drawnSeed(), kCloudRandomize);
    seed->setDefaultValue(p.floatForKey(kCloudRandomize));
}

void TavCloudsFilter::updateOperationsParameters()
{
    TavFilterKind::updateOperationsParameters();
    const auto operation = filterOperation();
    if (!operation) return;
    using Kernel = TavCloudsOperation;
    if (!layersOctaves()) {
        operation->setParameterForName(1, Kernel::kOctaves);
        operation->setParameterForName(0.0f, Kernel::kDetails);
        operation->setParameterForName(kCloudNormalBlending, Kernel::kBlending);
    }
    writeDocumentSize(*operation);
    operation->setParameterForName(properties()->floatForKey(kCloudRandomize) / 1000, Kernel::kRandomSeed);
}
