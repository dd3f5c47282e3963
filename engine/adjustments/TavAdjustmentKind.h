#pragma once
// What tells the adjustment kinds apart: the identifiers the rest of the system knows them by.
// A kind is declared as
//
//   class TavVibranceAdjustment : public TavAdjustmentKind<TavVibranceAdjustment> {
//   public:
//       static constexpr TavAdjustmentIdentity kIdentity{"TavVibranceAdjustment", "vibrance", ...};
//   };
//
// and registered from its file with registerAdjustmentKind<T>(): by class name for the commands,
// by its layer type, when it has one, for documents, and into the catalog the Adjustments menu
// reads. A kind with parameters lists them as
//
//       static constexpr TavAdjustmentParameter kParameters[]{adjustmentparameter::percent("vibrance", "Vibrance")};
//
// and gets its properties, its operation values (in row order, then the base's) and its reset
// (in row order) from that table; a kind that sends or resets anything else says so itself.

#include "engine/adjustments/TavAdjustment2.h"
#include "engine/adjustments/TavAdjustmentParameters.h"
#include "engine/layers/TavLoadContentMerger.h"
#include "platform/TavLocalization.h"

#include <vector>

// Where a kind sits in the Adjustments menu.
struct TavAdjustmentMenuPlace {
    // The position among the menu's items: smaller comes first.
    int order = 0;
    // What names its actions: "adjust<stem>" starts the quick adjustment and, for a kind that can
    // be a layer, "new<stem>AdjustmentLayer" adds the layer.
    const char* actionStem = nullptr;
    // Key of the "Menu" table; the default text is the English title.
    const char* title = nullptr;
    // A separator comes before the item.
    bool startsGroup = false;
};

struct TavAdjustmentIdentity {
    const char* className;
    // The layer type string; null for a kind that cannot be stored as a layer.
    const char* type;
    // The display name: a key of the table "Adjustments", or a fixed text for the automatic kinds.
    const char* name;
    bool nameIsFixed;
    // The class of its window; null for a kind applied at once.
    const char* controllerName;
    // The named application image of its layer thumbnail; null for none.
    const char* thumbnailName;
    const char* operationClass;
    TavAdjustmentMenuPlace menu = {};
};

// The kinds registerAdjustmentKind has entered, for the Adjustments menu.
class TavAdjustmentCatalog {
public:
    static bool add(const TavAdjustmentIdentity& identity);
    // In menu order.
    static std::vector<const TavAdjustmentIdentity*> menuRows();
};

template<class Kind>
class TavAdjustmentKind : public TavAdjustment2 {
public:
    static Ptr newEmpty() { return Ptr(new Kind); }
    Ptr makeEmpty() const override { return newEmpty(); }

    QString type() const override { return text(Kind::kIdentity.type); }
    QString adjustmentName() const override
    {
        const TavAdjustmentIdentity& identity = Kind::kIdentity;
        return identity.nameIsFixed ? QString::fromLatin1(identity.name) : TavLocalization::tr("Adjustments", identity.name);
    }
    QString controllerName() const override { return text(Kind::kIdentity.controllerName); }
    QString thumbnailName() const override { return text(Kind::kIdentity.thumbnailName); }
    QString adjustmentOperationClass() const override { return text(Kind::kIdentity.operationClass); }

    // The kind's parameter rows; none for a kind without parameters of its own.
    static std::span<const TavAdjustmentParameter> parameters()
    {
        if constexpr (requires { Kind::kParameters; }) return Kind::kParameters;
        else return {};
    }
    std::span<const TavAdjustmentParameter> parameterRows() const override { return parameters(); }
    void updateOperationsParameters() override
    {
        writeParameters();
        TavAdjustment2::updateOperationsParameters();
    }
    // Each parameter back to its default, in row order, each change announced; a kind without
    // parameters has nothing to put back.
    void resetAdjustments() override { adjustmentparameter::resetValues(*properties(), parameters()); }

protected:
    TavAdjustmentKind() = default;
    void buildProperties() override
    {
        TavAdjustment2::buildProperties();
        adjustmentparameter::addProperties(*properties(), parameters());
    }
    // The table's values into the operation.
    void writeParameters()
    {
        if (const auto operation = adjustmentOperation()) adjustmentparameter::writeValues(*properties(), parameters(), *operation);
    }

private:
    static QString text(const char* value) { return value ? QString::fromLatin1(value) : QString(); }
};

// Makes the kind creatable by its class name (for a layer: a quick adjustment of it; for none: an
// adjustment layer) and, when it has a type, readable from documents.
template<class Kind>
bool registerAdjustmentKind()
{
    const TavAdjustmentIdentity& identity = Kind::kIdentity;
    TavAdjustmentCatalog::add(identity);
    TavEditableAdjustment::registerAdjustmentClass(
        QString::fromLatin1(identity.className), [](const TavMerger::ImagePtr& image, const TavMerger::Ptr& merger) -> TavMerger::Ptr {
            if (!merger) return TavMerger::createWithImage<Kind>(image);
            const auto layer = std::dynamic_pointer_cast<TavLoadContentMerger>(merger);
            return layer ? TavAdjustment2::createQuickAdjustmentWithImageMerger<Kind>(image, layer) : nullptr;
        });
    if (identity.type) TavMerger::registerType(QString::fromLatin1(identity.type), &Kind::newEmpty);
    return true;
}
