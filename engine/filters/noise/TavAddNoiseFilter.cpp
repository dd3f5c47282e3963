/*
 * Draws one random seed when the properties are built and passes it to the operation on every
 * parameter update, once the base class has done its own update.
 */
#include "engine/filters/noise/TavAddNoiseFilter.h"

#include "engine/properties/TavProperties.h"
#include "engine/storage/TavProcessRandom.h"

namespace {
const bool tavAddNoiseFilterRegistered = registerFilterKind<TavAddNoiseFilter>();
}  // namespace

void TavAddNoiseFilter::prepareProperties() { m_randomSeed = TavProcessRandom::randomFraction(); }

void TavAddNoiseFilter::updateOperationsParameters()
{
    TavFilterKind::updateOperationsParameters();
    if (const auto operation = filterOperation()) operation->setParameterForName(m_randomSeed, QStringLiteral("randomSeed"));
}
