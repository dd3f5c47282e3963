#pragma once
// What the document's adjustment sessions ask of an adjustment: an adjustment layer edited in its
// window, or a quick-adjustment overlay put on the active raster layer. The adjustments live on a
// higher floor; their base class answers this, and the kinds register their classes here by name.

#include "engine/layers/TavContentMerger.h"

#include <QHash>
#include <QString>
#include <QStringList>

class TavEvent;
class TavPropertyObject;

class TavEditableAdjustment {
public:
    virtual ~TavEditableAdjustment() = default;

    // The user-visible name of the kind.
    virtual QString adjustmentName() const = 0;
    // The class of the window that edits it; none for an automatic adjustment.
    virtual QString controllerName() const = 0;
    // Only an adjustment with a window previews live and can be edited.
    bool hasPreview() const { return !controllerName().isEmpty(); }
    bool isEditable() const { return hasPreview(); }
    // Keep, and put back, what its property set does not hold (its colour and gradient) around
    // an edit in its window.
    virtual void prepareModalEditing() = 0;
    virtual void cancelModalEditing() = 0;
    // Its settings back to the kind's defaults.
    virtual void resetAdjustments() = 0;
    // Drops its on-canvas helpers and sample data.
    virtual void cleanupAdjustment() = 0;
    // Writes the quick adjustment into its layer's pixels as one undo step, synchronously.
    virtual void applyQuickAdjustment() = 0;
    // The preview button of its window: the effect hidden while held, shown again on release.
    // The node it renders through is then rendered afresh with its parameters read again. An
    // adjustment without a live effect has none of these.
    virtual void showPreview() {}
    virtual void hidePreview() {}
    virtual std::shared_ptr<TavNode3> adjustmentNode() const { return nullptr; }
    virtual void invalidateParameters() {}
    // The pointer on the canvas while its edit runs: the adjustments that pick colours there. The
    // event's place in the document comes with it, as the event itself lives above this floor.
    virtual void beginWithEvent(const std::shared_ptr<TavEvent>&, TavPoint) {}
    virtual void moveWithEvent(const std::shared_ptr<TavEvent>&, TavPoint) {}
    virtual void endWithEvent(const std::shared_ptr<TavEvent>&, TavPoint) {}
    // The colour it takes from the colours panel; none in an adjustment without one.
    virtual bool needsColor() const { return false; }
    virtual std::shared_ptr<TavPropertyObject> color() const { return nullptr; }
    virtual void setColor(const std::shared_ptr<TavPropertyObject>&) {}

    // The adjustment classes by name; a name nobody registered has no class. Made for a layer,
    // an adjustment is that layer's quick adjustment; made for none, an adjustment layer.
    using AdjustmentClass = TavContentMerger::AttachmentClass;
    static bool registerAdjustmentClass(const QString& className, AdjustmentClass adjustmentClass)
    {
        registry().insert(className, std::move(adjustmentClass));
        return true;
    }
    static AdjustmentClass adjustmentClassForName(const QString& className) { return registry().value(className); }
    // Every registered class name, sorted.
    static QStringList adjustmentClassNames()
    {
        QStringList names = registry().keys();
        names.sort();
        return names;
    }

private:
    static QHash<QString, AdjustmentClass>& registry()
    {
        static QHash<QString, AdjustmentClass> classes;
        return classes;
    }
};
