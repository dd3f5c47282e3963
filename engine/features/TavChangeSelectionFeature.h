#pragma once
// The base of the selection modify dialogs (expand, contract, smooth, border, feather): a radius
// in lengths (1 to 200 pixels, 5 at first) and, for the kinds that offer it, "keepSmoothness".
// Values confirmed with Done are remembered per kind, so the next dialog of that kind opens with
// them. Each kind's process runs its command on the document's selection facade; the base has
// no command and throws "process: in <class>".

#include "engine/features/TavFeaturable.h"

#include <functional>

class TavImageSelect;
class TavProperty;

class TavChangeSelectionFeature : public TavFeaturable {
public:
    static inline const QString kClassName = QStringLiteral("TavChangeSelectionFeature");
    static inline const QString kRadiusKey = QStringLiteral("radius");
    static inline const QString kKeepSmoothnessKey = QStringLiteral("keepSmoothness");
    static std::shared_ptr<TavChangeSelectionFeature> createWithImage(const std::shared_ptr<TavImage3>& image);

    QString featureClassName() const override { return kClassName; }
    // The kind's "Menu" text without any "...": the dialog's confirm button.
    QString name() const override;
    // "TLChangeSelectionController2" for the kinds with keep smoothness, else "TLChangeSelectionController".
    QString controllerName() const override;
    virtual bool usesKeepSmoothnessProperty() const { return false; }
    void process() override;

protected:
    TavChangeSelectionFeature() = default;
    // The "Menu" key of the kind's name; none for the base, which keeps the name it is given.
    virtual const char* nameKey() const { return nullptr; }
    void buildProperties() override;
    // Adds (or replaces) "radius": 1 to the maximum pixels, default 5, typed in any length unit.
    std::shared_ptr<TavProperty> addRadiusPropertyWithMaximum(float maximum);
    // The radius of the band-like kinds (border, feather): 1 to 100 pixels, two decimals in pixels.
    void addNarrowRadiusProperty();
    // Remembers the values confirmed, then runs the command with the radius and keep smoothness
    // (false where the kind has none) on the document's selection facade.
    void processOnSelect(const std::function<void(TavImageSelect& select, int radius, bool keepSmoothness)>& command);
};
