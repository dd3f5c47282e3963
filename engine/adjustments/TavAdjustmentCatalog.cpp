/*
 * Collects the registered identities in one shared list and hands the menu a filtered, sorted copy
 * of it.
 */
#include "engine/adjustments/TavAdjustmentKind.h"

#include <algorithm>

namespace {
std::vector<const TavAdjustmentIdentity*>& catalogEntries()
{
    // Constructed on the first call, so registrations from other files' static initializers find
    // it ready in whatever order they run.
    static std::vector<const TavAdjustmentIdentity*> identities;
    return identities;
}
}  // namespace

bool TavAdjustmentCatalog::add(const TavAdjustmentIdentity& identity)
{
    // Only the address is kept, so the identity must outlive the catalog.
    catalogEntries().push_back(&identity);
    return true;
}

std::vector<const TavAdjustmentIdentity*> TavAdjustmentCatalog::menuRows()
{
    std::vector<const TavAdjustmentIdentity*> rows;
    for (const TavAdjustmentIdentity* identity : catalogEntries())
        if (identity->menu.actionStem) rows.push_back(identity);
    // Stable, so rows with equal order stay in registration order.
    std::ranges::stable_sort(rows, {}, [](const TavAdjustmentIdentity* identity) { return identity->menu.order; });
    return rows;
}
