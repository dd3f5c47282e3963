/*
 * Keeps a table from filter names to factories; an unknown name yields an empty factory, which
 * creation turns into null.
 */
#include "engine/layers/TavLayerFilters.h"

QHash<QString, TavLayerFilters::Factory>& TavLayerFilters::registry()
{
    // Built on first use, so files that register during static initialisation find the table ready
    // in whatever order they run.
    static QHash<QString, Factory> factories;
    return factories;
}

bool TavLayerFilters::registerFilter(const QString& name, Factory factory)
{
    registry().insert(name, std::move(factory));
    return true;
}

TavLayerFilters::Factory TavLayerFilters::factoryForName(const QString& name)
{
    return registry().value(name);
}

TavMerger::Ptr TavLayerFilters::createFilterWithNameImageMerger(const QString& name, const TavMerger::ImagePtr& image, const TavMerger::Ptr& merger)
{
    const Factory factory = factoryForName(name);
    return factory ? factory(image, merger) : nullptr;
}
