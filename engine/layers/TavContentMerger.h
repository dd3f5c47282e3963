#pragma once
// A layer whose pixels sit at a position in the document: raster layers and everything built on
// them, text layers. It owns the four mipmap nodes that turn the subclass's content node into
// the pyramid the graph processor reads, keeps the layer's rectangle and tile-grid offset (both
// live in the content node's buffer), caches the content bounds and trims the layer to them.
// The content node with its content buffer is the subclass's.

#include "engine/layers/TavMerger.h"

#include <QImage>
#include <QTransform>

#include <array>
#include <utility>

class TavStorage2;
class TavTiledBuffer;

class TavContentMerger : public TavMerger {
public:
    static constexpr int kMipmapLevels = 4;

    bool movable() const override { return !isPositionLockedInSelfOrParent(); }
    bool usePropertiesUndo() const override { return true; }

    // Also renames the mipmap nodes and their buffer.
    void setNameQuiet(const QString& name) override;

    // The node whose buffer holds the layer's pixels.
    virtual std::shared_ptr<TavNode3> contentNode() const;
    // The content buffer of the content node; null without one.
    std::shared_ptr<TavMipmapBuffer> contentBuffer() const;
    // The full-size level of the content buffer; null without one.
    std::shared_ptr<TavTiledBuffer> levelOneTiles() const;
    // Geometry of the content buffer; the zero rectangle and offset without one.
    virtual TavRect rectInDocumentSpace() const;
    virtual void setRectInDocumentSpace(const TavRect& rect);
    virtual TavPoint offsetToDocumentTopLeftCornerInDocumentSpace() const;
    // Only sets the offset: nothing is dirtied or marked changed.
    virtual void setOffsetToDocumentTopLeftCornerInDocumentSpace(TavPoint offset);
    virtual TavPoint origin() const { return rectInDocumentSpace().origin; }
    // Moves the pixels and the rectangle by the same whole-pixel delta: the tile grid can only
    // move by whole pixels, and a rectangle moved by fractions would drift away from its pixels.
    virtual void setOrigin(TavPoint point);

    // The layer's rectangle united with the canvas; the canvas alone without content buffer.
    TavRect mipmapRect() const;
    void updateMipmapBufferRect();
    virtual void updateTilesData();
    virtual void lockSize();
    virtual void unlockSize();
    void dirtyAllMipmapNodesInRect(const TavRect& rect);
    // Levels 1 to 4; null out of range and after cleanup.
    std::shared_ptr<TavNode3> mipmapNodeForLevel(int level) const;
    std::shared_ptr<TavNode3> firstMipmapNode() const { return mipmapNodeForLevel(1); }

    // Bounds of the non-transparent content; the canvas without content buffer.
    TavRect contentBoundsInDocumentSpace() const override;
    virtual TavRect contentBoundsInDocumentSpaceWithoutTransform() const { return contentBoundsInDocumentSpace(); }
    void updateContentBounds() const;
    void invalidateContentBounds() const { m_cachedContentBounds = TavRect::infinite(); }
    void updateCachedContentBounds(const TavRect& bounds) { m_cachedContentBounds = bounds; }
    // Whether the point (document space) hits the layer's text; only text layers have any, and
    // they answer once their text is laid out.
    virtual bool isTouchingTextAtLocation(TavPoint) const { return false; }
    virtual bool canBeTrimmed() const;
    // Cuts the content buffer to the content bounds (united with the canvas when asked).
    virtual void trim(bool includeCanvas);

    // Graph: the content through the mipmap chain, then the merge wiring.
    void connectNodes() override;
    void disconnectNodes() override;
    std::shared_ptr<TavNode3> mergeInputNode2() override;
    std::shared_ptr<TavNode3> realContentNode() override { return firstMipmapNode(); }

    // Moving.
    void startMoving();
    virtual void endMoving();
    void cancelMoving() { m_moving = false; }
    bool isMoving() const { return m_moving; }
    TavPoint initialOriginBeforeMoving() const { return m_initialOriginBeforeMoving; }

    // Content copy for drawables: the source's level-1 tiles, or a render of the document chosen
    // by the sample source (1 current layer, 2 all layers, 3 reference layers, 4 current and below).
    void copyContentFromMerger(const std::shared_ptr<TavContentMerger>& source);
    virtual int copyContentSampleSource() const { return 1; }
    virtual bool packContentCopy() const { return false; }
    // The layer whose content receives the copy, and one whose content is cleared first.
    virtual std::shared_ptr<TavContentMerger> mergerToCopyContent();
    virtual std::shared_ptr<TavContentMerger> mergerToClear() { return nullptr; }
    virtual void prepare() {}

    // Transform state. The class makes the transformable a subclass attaches: the preview of an
    // edit of this layer, made for the layer's image and the layer itself.
    using AttachmentClass = std::function<Ptr(const ImagePtr& image, const Ptr& merger)>;
    virtual void startTransformingWithClass(const AttachmentClass& transformableClass);
    virtual void endTransforming();
    virtual void applyTransforming() {}
    virtual void applyMatchColorProfileWithNameTransformLut(const QString& name, TavStorage2& lookupTable);
    bool isTransforming() const { return m_transforming; }
    const QTransform& transform() const { return m_transform; }
    void setTransform(const QTransform& transform) { m_transform = transform; }
    bool transformDirect() const { return m_transformDirect; }
    void setTransformDirect(bool direct) { m_transformDirect = direct; }
    virtual bool perspectiveTransformAllowed() const;
    virtual void setPerspectiveTransform(const TavPerspectiveTransform& transform);
    virtual void setBezierSurfaceFullContentBounds(const TavBezierSurface& surface, const TavRect& fullContentBounds);
    virtual void resetTransform();

    // The layer thumbnail from the layer's own pixels, size in points at the scale: the content
    // fitted in (or, trimmed to the image, the canvas), optionally centred in a rectangle of the
    // thumbnail's aspect. A reduction is read from the layer's pyramid and averaged by area, so
    // thin strokes keep their share of each thumbnail pixel. An empty layer shows a cross. The
    // background colour is not used.
    QImage thumbnailWithSizeScaleBgColorSquareThumbnailsTrimToImageBounds(TavSize size, double scale, const TavColor& background,
                                                                         bool squareThumbnails, bool trimToImageBounds);

    // Undo of the geometry: registers the current rect and offset as the inverse step; while
    // undoing or redoing, applies the given ones first.
    void addFullUndo() override;
    void doFullUndoWithRectOffset(const TavRect& rect, TavPoint offset);

    // Geometry operations trim the layer with the canvas first.
    void changed() override;
    void resizeToInterpolationResolution(TavSize size, int interpolation, int resolution) override;
    void resizeWithScaleInterpolation(TavPoint scale, int interpolation) override;
    void transformInterpolation(const TavPerspectiveTransform& transform, int interpolation) override;
    void offsetBy(TavPoint offset) override;
    void cropToRect(const TavRect& rect) override;
    void cleanup() override;

protected:
    TavContentMerger() = default;
    void initWithImage(const ImagePtr& image) override;
    void initWithDictionaryImage(const QVariantMap& dictionary, const ImagePtr& image) override;
    void initWithPSDDictionarySrcFormatImage(const QVariantMap& dictionary, int srcFormat, const ImagePtr& image) override;
    void buildProperties() override;
    TavRect canvasRect() const;

private:
    void makeMipmapNodes();
    // Names the mipmap nodes after the layer and their shared buffer "<name> Mipmap Buffer".
    void nameMipmapNodes(const QString& name);
    // Fills the level-1 tiles of the target from a render of the document; false when the
    // sample source gave nothing to load.
    bool loadRenderedContent(TavTiledBuffer& target, bool pack);
    const std::shared_ptr<TavMipmapBuffer>& mipmapBuffer() const;
    // The tiles a thumbnail at the scale is reduced from, brought up to date, and their level: the
    // coarsest level of the pyramid still holding the scale, else the content's level 1.
    std::pair<std::shared_ptr<TavTiledBuffer>, int> reducedTilesForScale(double scale) const;

    std::array<std::shared_ptr<TavNode3>, kMipmapLevels> m_mipmapNodes;
    bool m_cleanedUp = false;
    bool m_moving = false;
    mutable TavRect m_cachedContentBounds = TavRect::infinite();
    TavPoint m_initialOriginBeforeMoving;
    bool m_transforming = false;
    bool m_transformDirect = false;
    QTransform m_transform;
};
