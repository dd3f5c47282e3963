/*
 * Keeps one list of pointers to filter identities, filled during static initialisation, and
 * derives the menu rows, table rows and window names from it on request. Sorting is done on
 * copies, so the list itself stays in order of entry.
 */
#include "engine/filters/TavFilterCatalog.h"

#include <algorithm>

namespace {

// Two menu places keep their items and table rows though no filter of theirs exists: their items
// stay disabled and starting them by name finds nothing.
constexpr TavFilterIdentity kChromaticAberration{
    "TavChromaticAberrationFilter", "ChromaticAberration", TavFilterNaming::Filters, nullptr, nullptr, nullptr,
    {"Stylize", 24060, "filterChromaticAberrationClicked", "ChromaticAberration", "Chromatic Aberration...", 2406}};
constexpr TavFilterIdentity kPatternize{"TavPatternizeFilter", "Pattern", TavFilterNaming::Filters, nullptr, nullptr, nullptr,
                                        {"Render", 25030, "filterPatternizeClicked", "Pattern", "Pattern...", 2503}};

// The && reaches the second entry because add returns true.
[[maybe_unused]] const bool placesWithoutFilterAdded = TavFilterCatalog::add(kChromaticAberration) && TavFilterCatalog::add(kPatternize);

}  // namespace

std::vector<const TavFilterIdentity*>& TavFilterCatalog::entries()
{
    // A local static is built on first use, so registrations from other files may run in any order
    // before this file's own statics.
    static std::vector<const TavFilterIdentity*> identities;
    return identities;
}

bool TavFilterCatalog::add(const TavFilterIdentity& identity)
{
    // Only the address is kept: the identity must outlive the catalog, as the static constexpr
    // ones do. Nothing filters out a second entry of the same filter.
    entries().push_back(&identity);
    return true;
}

std::vector<const TavFilterIdentity*> TavFilterCatalog::menuRows()
{
    std::vector<const TavFilterIdentity*> rows;
    for (const TavFilterIdentity* identity : entries())
        if (identity->menu.group) rows.push_back(identity);
    // Equal order values keep their order of entry, which across files depends on static
    // initialisation.
    std::ranges::stable_sort(rows, {}, [](const TavFilterIdentity* identity) { return identity->menu.order; });
    return rows;
}

QList<QVariantMap> TavFilterCatalog::tableRows()
{
    std::vector<const TavFilterIdentity*> listed;
    for (const TavFilterIdentity* identity : entries())
        if (identity->menu.tag > 0) listed.push_back(identity);
    std::ranges::stable_sort(listed, {}, [](const TavFilterIdentity* identity) { return identity->menu.tag; });
    QList<QVariantMap> rows;
    rows.reserve(qsizetype(listed.size()));
    // The title column carries the menu key, not the English text: the tag 2406 row has
    // "ChromaticAberration" as its title.
    for (const TavFilterIdentity* identity : listed)
        rows.append({{QStringLiteral("tag"), identity->menu.tag},
                     {QStringLiteral("title"), QString::fromLatin1(identity->menu.key)},
                     {QStringLiteral("uniqId"), QString::fromLatin1(identity->className)}});
    return rows;
}

QStringList TavFilterCatalog::controllerNames()
{
    QStringList names;
    for (const TavFilterIdentity* identity : entries())
        if (identity->controllerName) names.append(QString::fromLatin1(identity->controllerName));
    return names;
}
