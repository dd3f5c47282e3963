#pragma once
// The working layer of the bucket tools. A fill first becomes an 8-bit coverage map, either by a
// tolerance fill from a seed point (the distance map of the sampled picture is kept for the
// whole gesture, so dragging the tolerance reruns only the fill) or by rasterising a lasso
// outline; the map is then coloured with the fill colour into the drawable's tiles, where the
// layer's merge node shows it. A commit hands the layer tiles under the fill to the blit, which
// merges them through the blend mode, opacity, transparency lock and selection as one undo step
// and clears the drawable. Registered by name as "TavBucketDrawable".

#include "engine/layers/TavDrawable3.h"
#include "platform/TavColor.h"

#include <QList>

#include <memory>

class TavColorPresetItem;
class TavMipmapBuffer;
class TavStorage2;

class TavBucketDrawable : public TavDrawable3 {
public:
    using StorageRef = std::shared_ptr<TavStorage2>;
    using Polygon = QList<TavPoint>;

    static std::shared_ptr<TavDrawable3> newBucketDrawable();
    Ptr makeEmpty() const override { return newBucketDrawable(); }

    // ---- Fills the tools ask for --------------------------------------------------------------
    // A tolerance fill from the seed (document pixels, inside the image): a preview, or with
    // blit the commit of the gesture.
    void fillWithSeedLocationBlit(TavPoint seedLocation, bool blit);
    // Fills the outline (and its mirror image when symmetry applies) and commits at once.
    void fillWithPointsArray(const Polygon& points);

    // ---- Steps ----------------------------------------------------------------------------------
    // The empty coverage map; the distance map too unless a gesture is prepared already.
    StorageRef prepareToBucketFillWithSeedLocation(TavPoint seedLocation);
    // Runs the fill into the coverage map and answers the filled rectangle (null for none).
    TavRect renderWithSeedLocationStorage(TavPoint seedLocation, const StorageRef& storage);
    bool isPreparedToBucketFill() const { return !m_prevReallyFilledRect.isNull(); }
    // Colours the coverage into the drawable over the rectangle and commits or previews it.
    void finalizeFillWithStorageRectBlit(StorageRef storage, TavRect rect, bool blit);
    // The coverage grown by the expand radius; the storage itself when there is nothing to grow.
    StorageRef expandIfNecessaryWithFillStorage(const StorageRef& storage);
    // A clear one-channel pixel buffer over the image with its full-size level.
    static std::shared_ptr<TavMipmapBuffer> expandBufferNamed(const QString& name, const TavRect& rect);
    StorageRef prepareToLassoFill();
    TavRect renderWithPolygonsArrayStorage(const QList<Polygon>& polygons, const StorageRef& storage);
    // The smallest and largest x and y of all points (single precision), integral outward; null
    // without points.
    static TavRect lassoBoundsWithPolygonsArray(const QList<Polygon>& polygons);
    // 1 paints behind for Behind (32), 2 clears for Clear (33) unless it paints black, else 0.
    int clearBehind() const;
    // Clear on a layer mask that is not over another mask paints black into it.
    bool paintBlack() const;
    // Black while painting black; otherwise the colour set.
    virtual std::shared_ptr<TavColorPresetItem> fillColor() const;
    void setFillColor(const std::shared_ptr<TavColorPresetItem>& color) { m_fillColor = color; }

    // ---- Options --------------------------------------------------------------------------------
    bool fillBehind() const { return m_fillBehind; }
    void setFillBehind(bool v) { m_fillBehind = v; }
    bool fillContiguous() const { return m_fillContiguous; }
    void setFillContiguous(bool v) { m_fillContiguous = v; }
    bool symmetryAllowed() const { return m_symmetryAllowed; }
    void setSymmetryAllowed(bool v) { m_symmetryAllowed = v; }
    float fillOpacity() const { return m_fillOpacity; }
    void setFillOpacity(float v) { m_fillOpacity = v; }
    int fillTolerance() const { return m_fillTolerance; }
    void setFillTolerance(int v) { m_fillTolerance = v; }
    float fillExpandRadius() const { return m_fillExpandRadius; }
    void setFillExpandRadius(float v) { m_fillExpandRadius = v; }
    int fillBlendMode() const { return m_fillBlendMode; }
    void setFillBlendMode(int v) { m_fillBlendMode = v; }
    int fillSample() const { return m_fillSample; }
    void setFillSample(int v) { m_fillSample = v; }
    int fillEdge() const { return m_fillEdge; }
    void setFillEdge(int v) { m_fillEdge = v; }

    // ---- State of the gesture -------------------------------------------------------------------
    const TavColor& seedColor() const { return m_seedColor; }
    const TavRect& prevReallyFilledRect() const { return m_prevReallyFilledRect; }
    const StorageRef& bucketPreparedStorage() const { return m_bucketPreparedStorage; }

    // ---- Drawable answers -----------------------------------------------------------------------
    bool eraseBlendMode() const override { return m_fillBlendMode == 33; }
    // Behind on the current layer blends as a layer (so the fill can go behind the pixels or
    // under drawn lines); everything else blends as paint.
    OperationFactory mergeNodeOperation() override;
    void updateOperationsParameters() override;
    bool cleanAfterBlit() const override { return true; }
    bool selectionCutsCurrentContent() const override { return false; }
    float mergeNodeOpacity() const override { return m_fillOpacity; }
    // A revoked gesture ends the prepared state: the next one samples afresh.
    void clearOtherData() override;
    void cleanup() override;

protected:
    TavBucketDrawable() = default;
    void initWithImageMergerFormat(const ImagePtr& image, const std::shared_ptr<TavLoadContentMerger>& merger, int format) override;

private:
    bool fillsBehindCurrentLayer() const { return m_fillBehind && m_fillSample == 1; }
    TavRect imageRect() const;
    // The picture the distance map is measured on, image-sized, in RAM.
    StorageRef sampleSource() const;
    StorageRef newCoverageStorage() const;
    void endPreparedState();

    TavColor m_seedColor;
    TavRect m_prevReallyFilledRect = TavRect::null();
    StorageRef m_bucketPreparedStorage;
    bool m_fillBehind = false;
    bool m_fillContiguous = true;
    bool m_symmetryAllowed = false;
    float m_fillOpacity = 1;
    int m_fillTolerance = 0;
    float m_fillExpandRadius = 0;
    int m_fillBlendMode = 1;
    int m_fillSample = 1;
    int m_fillEdge = 1;
    std::shared_ptr<TavColorPresetItem> m_fillColor;
};
