#pragma once
// What a layer tree asks of the document it belongs to, beyond what its property sets ask (the
// undo manager and the undo-step protocol). The document class lives on a higher floor and
// implements this interface; layer nodes keep it weakly and never see the document's own header.
// Main thread only.

#include "engine/properties/TavPropertiesImage.h"
#include "platform/TavError.h"
#include "platform/TavGeometry.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

class TavEffects;
class TavMerger;
class TavNode3;
class TavSelectable;
class TavStorage2;
class TavTiledBuffer;

class TavLayerImage : public TavPropertiesImage {
public:
    virtual TavSize size() const = 0;
    // A throw-away brush-preview image: tools push no brush into its drawables.
    virtual bool preview() const { return false; }

    // The count of strokes painted in the document; a commit adds one.
    virtual quint64 strokesMade() const { return 0; }
    virtual void setStrokesMade(quint64) {}

    // The processing graph must be rebuilt before the next pass; the display is wholly dirty.
    virtual void invalidateGraph() = 0;
    // The processing graph follows a change of the nodes a layer shows (an edit preview attached
    // or taken off); rebuilt before the next pass.
    virtual void updateGraph() { invalidateGraph(); }
    // The selection mask, wired into the graph after the layer tree.
    virtual std::shared_ptr<TavSelectable> selectable() const = 0;
    virtual void dirtyDisplayAll() = 0;
    // Gives the layer the stack (null removes it) after detaching its old one; with a title, an
    // undo step of that title gives the old stack back, and without one no step is registered.
    virtual void setLayerEffectsEffectsUndoTitle(const std::shared_ptr<TavMerger>& layer, const std::shared_ptr<TavEffects>& effects,
                                                 const QString& undoTitle) = 0;
    // The display's merge node at the end of the graph; null before the graph exists.
    virtual std::shared_ptr<TavNode3> displayNode() const { return nullptr; }

    // Renders of the document that drawables sample from; null while the document renders none.
    // The whole picture:
    virtual std::shared_ptr<TavTiledBuffer> mergedTileBuffer() { return nullptr; }
    // Only the given layers, masking switched off when asked (the flag tells whether it was);
    // the finalize call restores what the start changed.
    virtual QList<std::shared_ptr<TavMerger>> referencedLayers() const { return {}; }
    virtual std::shared_ptr<TavTiledBuffer> referenceTileBufferStartWithMergersDisableMasking(const QList<std::shared_ptr<TavMerger>>&,
                                                                                             bool& /*disableMasking*/)
    {
        return nullptr;
    }
    virtual void referenceTileBufferFinalizeWithMergersRestoreMasking(const QList<std::shared_ptr<TavMerger>>&, bool /*restoreMasking*/) {}
    // The active layer and those below it (only those below when asked).
    virtual std::shared_ptr<TavTiledBuffer> currentAndBelowTileBufferStart(bool /*onlyBelow*/) { return nullptr; }
    virtual void currentAndBelowTileBufferFinalize() {}

    // Changing one parameter on several selected layers at once, as one undo step.
    virtual bool multiLayerChangeProperty() const = 0;
    virtual QList<std::shared_ptr<TavMerger>> selectedLayersExcludingLayer(const std::shared_ptr<TavMerger>& layer) const = 0;
    virtual void multiSetLayerPropertyValueLayers(const QString& key, float value, const QList<std::shared_ptr<TavMerger>>& layers) = 0;
    virtual void multiSetLayerFillEffectPropertyValueLayers(const QString& key, float value,
                                                            const QList<std::shared_ptr<TavMerger>>& layers) = 0;

    // Layer selection and the guides and grids a layer remembers.
    virtual void updateActiveLayer() = 0;
    virtual void autosetGridAndGuidesForMerger(const std::shared_ptr<TavMerger>& merger) = 0;
    virtual void attachGuidesForMerger(const std::shared_ptr<TavMerger>& merger) = 0;
    virtual void attachGridForMerger(const std::shared_ptr<TavMerger>& merger) = 0;
    virtual void attachPerspectiveGridForMerger(const std::shared_ptr<TavMerger>& merger) = 0;
    virtual void resetAllAnimationThumbnails() = 0;

    // A render of one top-level layer (with its masks and clipping masks) as large as the canvas,
    // in RAM; null while the document renders none, or for a hidden layer or a mask.
    virtual std::shared_ptr<TavStorage2> storageForRootMerger(const std::shared_ptr<TavMerger>&) { return nullptr; }
    // Before the canvas draws pixels a commit changed: the active freehand tool refreshes its
    // stroke drawable. Drawables come with the tools; nothing to refresh before.
    virtual void prepareToProcess() {}
    // The active raster layer's painting drawable is taken off, and the one the active tool needs
    // is given to it (after a whole-layer undo made the old one stale).
    virtual void deleteDrawableIfExists() {}
    virtual void addDrawableIfActiveToolNeedsIt() {}

    // Reading a document: the package folder the layer files are read from while the document
    // dictionary is being loaded; empty otherwise (the layers then have no files to read).
    virtual QString documentURL() const { return {}; }
    // Reading a document: the identifier is taken by a layer of this document; false when another
    // layer of the document already holds it.
    virtual bool claimLayerIdentifier(const QString& identifier) = 0;
    // The document loaded with a fault (replaces the recorded error) / with something it keeps
    // without understanding it (collected).
    virtual void setError(const TavError& error) = 0;
    // The error recorded so far (several layers may add to one), and the name of the document's
    // colour profile (empty for none).
    virtual const std::optional<TavError>& error() const
    {
        static const std::optional<TavError> none;
        return none;
    }
    virtual QString colorProfile() const { return {}; }
    virtual void addLoadWarning(const TavError& warning) = 0;
};
