/*
 * Draws the scatter's seed and passes it on after the base's update at each parameter update;
 * without it the operation's CPU rows would draw a new one each run.
 */
#include "engine/filters/stylize/TavDiffuseFilter.h"

#include "engine/properties/TavProperties.h"
#include "engine/storage/TavProcessRandom.h"

namespace {
const bool tavDiffuseFilterRegistered = registerFilterKind<TavDiffuseFilter>();
}  // namespace

void TavDiffuseFilter::prepareProperties() { m_randomSeed = TavProcessRandom::randomFraction(); }

void TavDiffuseFilter::updateOperationsParameters()
{
    TavFilterKind::updateOperationsParameters();
    if (const auto operation = filterOperation()) operation->setParameterForName(m_randomSeed, QStringLiteral("randomSeed"));
}
