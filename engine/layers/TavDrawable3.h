#pragma once
// The working layer a tool paints into while it is the active tool. A drawable is a raster layer
// of its own over the union of its layer's rectangle and the canvas, kept weakly tied to that
// layer, and shown in the layer's place: its merge node mixes the layer's pixels (input 1) with
// the drawable's (input 2) through the operation the drawable class chooses, masked by the
// selection when there is one. The tool's drawing never touches the layer until a commit.
//
// The drawable classes of the stroke engine and the fill tools derive from this class and answer
// the operations their class must provide; asking the base for one throws "Unimplemented
// method". Classes are passed around as factories of uninitialised drawables; a floor that cannot
// see a class finds it by name.

#include "engine/layers/TavLoadContentMerger.h"

#include <QList>
#include <QString>
#include <QTransform>

#include <functional>
#include <memory>

class TavAuxDrawable;
class TavNotification;
class TavObserver;

class TavDrawable3 : public TavLoadContentMerger {
public:
    using Class = std::function<std::shared_ptr<TavDrawable3>()>;

    // What a drawable mode asks of the layer: the formats of the drawable and its auxiliary
    // drawables (0: none) and whether the drawable starts with a copy of the layer's pixels.
    // Mode 1 (and any unknown mode) makes no drawable.
    struct ModeRules {
        int format = 0;
        int auxFormat = 0;
        int auxFinalizeFormat = 0;
        bool copiesLayer = false;
    };
    static ModeRules rulesForMode(int mode);

    // A drawable of the class for the layer (null for none), in the format, over the layer's
    // rectangle united with the canvas, transparent, watching for selection changes.
    static std::shared_ptr<TavDrawable3> createWithClassImageMergerFormat(const Class& drawableClass, const ImagePtr& image,
                                                                          const std::shared_ptr<TavLoadContentMerger>& merger, int format);
    // Classes register under their own name from their own file; a name taken already is
    // refused. An unknown name answers an empty class.
    static bool registerClass(const QString& name, Class drawableClass);
    static Class classNamed(const QString& name);

    // Kind answers: no properties, no effects, always a merge node of its own, never a group one.
    bool hasEffects() const override { return false; }
    bool isDrawableContentType() const override { return true; }
    bool isDrawableOrAuxDrawableContentType() const override { return true; }
    bool needsMergeNode() const override { return true; }
    bool needsGroupMergeNode() const override { return false; }
    // The whole rectangle, without a scan of the pixels.
    TavRect contentBoundsInDocumentSpace() const override { return rectInDocumentSpace(); }
    // "<name> Drawable rect: {{x, y}, {w, h}} oper:<class of the content operation>".
    QString description() const override;

    std::shared_ptr<TavLoadContentMerger> merger() const { return m_merger.lock(); }
    void setMerger(const std::shared_ptr<TavLoadContentMerger>& merger) { m_merger = merger; }
    const std::shared_ptr<TavAuxDrawable>& auxDrawable() const { return m_auxDrawable; }
    void setAuxDrawable(const std::shared_ptr<TavAuxDrawable>& drawable) { m_auxDrawable = drawable; }
    const std::shared_ptr<TavAuxDrawable>& auxFinalizeDrawable() const { return m_auxFinalizeDrawable; }
    void setAuxFinalizeDrawable(const std::shared_ptr<TavAuxDrawable>& drawable) { m_auxFinalizeDrawable = drawable; }
    int drawableMode() const { return m_drawableMode; }
    void setDrawableMode(int mode) { m_drawableMode = mode; }
    // The layer's level-1 tiles the next commit must write. Until a list is set the commit writes
    // all of them; a set list, even an empty one, is what it writes.
    const QList<std::shared_ptr<TavStorage2>>& mergerContentStoragesToBlit() const { return m_mergerContentStoragesToBlit; }
    void setMergerContentStoragesToBlit(const QList<std::shared_ptr<TavStorage2>>& storages)
    {
        m_mergerContentStoragesToBlit = storages;
        m_blitsAllLayerTiles = false;
    }
    bool blitsAllLayerTiles() const { return m_blitsAllLayerTiles; }
    // Both auxiliary drawables share the layer's rectangle and offset; the finalize one reads its
    // inputs at full size.
    void addAuxDrawableWithFormat(int format);
    void addAuxFinalizeDrawableWithFormat(int format);
    // Calls the function on each auxiliary drawable present.
    void forEachAuxDrawable(const std::function<void(TavAuxDrawable&)>& function) const;

    // ---- What a drawable class answers ----------------------------------------------------------
    // The selection replaces the layer's pixels inside it instead of adding to them.
    virtual bool selectionCutsCurrentContent() const;
    virtual bool useAuxMergeNodeForSelectedPart() const { return false; }
    virtual bool cleanAfterBlit() const;
    virtual bool cleanAuxAfterBlit() const { return cleanAfterBlit(); }
    virtual bool copyContentAfterBlit() const { return true; }
    virtual bool eraseBlendMode() const { return false; }
    virtual OperationFactory auxMergeNodeOperation();
    OperationFactory mergeNodeOperation() override;
    // The node the drawable's own pixels are read from.
    virtual std::shared_ptr<TavNode3> processedMipmapNode() { return firstMipmapNode(); }
    // Forgets what a stroke kept besides the pixels.
    virtual void clearOtherData() {}
    // Whether the active tool pushes its brush into the drawable (the stroke drawables).
    virtual bool isStrokeDrawable() const { return false; }

    // ---- Wiring -------------------------------------------------------------------------------
    // Input 1: the layer's pixels (outside the selection when the selection cuts the content);
    // input 2: the drawable's, masked by the selection when there is one.
    std::shared_ptr<TavNode3> mergeInputNode1() override;
    std::shared_ptr<TavNode3> mergeInputNode2() override;
    std::shared_ptr<TavNode3> createSelectableMergeNodeIfNecessary();
    std::shared_ptr<TavNode3> createSelectableWithoutMergeNodeIfNecessary();
    // Throws "This merger does not have auxMergeNode: " unless the class uses one.
    std::shared_ptr<TavNode3> auxMergeNode();
    void setAuxMergeNode(const std::shared_ptr<TavNode3>& node) { m_auxMergeNode = node; }
    void connectNodes() override;
    void disconnectNodes() override;
    // A change of selection makes the next evaluation read the parameters again.
    void selectionChanged(const TavNotification& notification);

    // ---- Painting and commit ------------------------------------------------------------------
    // The merge operation's "lockAlpha": the layer's transparency lock, which an erasing drawable
    // ignores when the user's setting "TLSettingEraserIgnoresTransparencyLockKey" says so.
    void updateLockAlpha();
    // The reflection across the image's symmetry line ("symmP1X" … "symmP2Y"); the identity
    // when both points coincide. m11 = a, m12 = b, m21 = c, m22 = d, dx = tx, dy = ty.
    QTransform symmetryTransform() const;
    // Asks for the commit: "TavStrokeDidDraw" {"blit": true} on the active document's centre; the
    // canvas calls doBlit after its next display.
    virtual void blit();
    // Renders the merge node over each layer tile to write and hands the results to the layer as
    // one undo step; counts the stroke. Drawables that clean after a commit are empty afterwards.
    virtual void doBlit();

    // Runs once: the observer, the drawable's own nodes, the auxiliary drawables, then the layer's.
    void cleanup() override;

protected:
    TavDrawable3() = default;

    // doBlit's work; a commit that is no stroke of the user's leaves the image's count alone.
    void commitCountingStroke(bool countsStroke);
    // The designated initialiser; classes that keep more extend it.
    virtual void initWithImageMergerFormat(const ImagePtr& image, const std::shared_ptr<TavLoadContentMerger>& merger, int format);
    void buildProperties() override {}

private:
    std::shared_ptr<TavAuxDrawable> makeAuxDrawable(int format, const QString& name) const;
    std::shared_ptr<TavSelectable> activeSelection() const;
    void releaseOwnNodes();

    bool m_cleanedUp = false;
    std::shared_ptr<TavNode3> m_selectableMergeNode;
    std::shared_ptr<TavNode3> m_selectableWithoutMergeNode;
    std::shared_ptr<TavObserver> m_selectionObserver;
    std::weak_ptr<TavLoadContentMerger> m_merger;
    std::shared_ptr<TavAuxDrawable> m_auxDrawable;
    std::shared_ptr<TavAuxDrawable> m_auxFinalizeDrawable;
    int m_drawableMode = 0;
    QList<std::shared_ptr<TavStorage2>> m_mergerContentStoragesToBlit;
    bool m_blitsAllLayerTiles = true;
    std::shared_ptr<TavNode3> m_auxMergeNode;
};
