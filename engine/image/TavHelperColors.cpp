/*
 * Keeps one process-wide set of colour functions, which must be installed before the first use.
 */
#include "engine/image/TavHelperColors.h"

#include <stdexcept>

namespace {
TavHelperColors::Factory& installedFactory()
{
    // A local static exists as soon as it is asked for, so installing during static initialisation
    // works in whatever order the files are initialised.
    static TavHelperColors::Factory factory;
    return factory;
}
}  // namespace

void TavHelperColors::setFactory(Factory factory)
{
    installedFactory() = std::move(factory);
}

const TavHelperColors::Factory& TavHelperColors::factory()
{
    const Factory& factory = installedFactory();
    // One function stands for the whole set, so a factory must be installed complete.
    if (!factory.colorWithRedGreenBlue) throw std::logic_error("helper colour items are not installed");
    return factory;
}
