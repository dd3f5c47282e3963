#pragma once
// The base of the two bucket tools. In bucket mode a click floods the area around the clicked
// point within the tolerance; while the button stays down, dragging sideways changes the
// tolerance with a live preview, and the release commits. In lasso mode the user draws an
// outline, freehand (closed at the release) or click by click (closed by clicking its start
// point, with undo of its points), and the outline is filled. The tool does no pixel work: it
// copies its options into the image's active bucket drawable and asks it to fill.

#include "engine/tools/TavTool.h"
#include "engine/tools/TavToolKind.h"

#include <optional>

class TavBucketDrawable;
class TavEvent;
class TavImageHelper;
class TavLineHelper;

class TavSomeFillTool : public TavToolKind<TavSomeFillTool, TavTool> {
public:
    static constexpr qint64 kToolGroup = 7;
    static constexpr int kBehindBlendMode = 32;
    static constexpr int kClearBlendMode = 33;
    // The tolerance a drag can reach: one below full.
    static constexpr float kLargestDraggedTolerance = 254;

    static constexpr TavToolAnswers kAnswers{.toolpack = kToolGroup, .drawableMode = 2,
                                             .requiredLayerMode = kRasterLayer, .needsBrush = false,
                                             .supportsBlending = true, .symmetryAllowed = true,
                                             .receiveBeginEventWithoutMoving = false,
                                             .worksWithPixelsLocked = false, .allowEventWhenInactive = false};
    bool saveAllowed() const override;
    QString descriptionAttributedString() const override;

    bool isLassoMode() const;
    bool lassoAutoClose() const;

    void activate() override;
    void deactivate() override;
    void beginWithEvent(const std::shared_ptr<TavEvent>& event) override;
    void moveWithEvent(const std::shared_ptr<TavEvent>& event) override;
    void endWithEvent(const std::shared_ptr<TavEvent>& event) override;
    void mouseMovedWithEvent(const std::shared_ptr<TavEvent>& event) override;
    bool revokeWithEvent(const std::shared_ptr<TavEvent>& event) override;
    // Copies the options into the bucket drawable; the kinds add their colour or pattern.
    void updateParametersOfDrawable(const std::shared_ptr<TavMerger>& drawable) override;

    // The gesture's blend mode: Clear while the clear key is held, else the mode's option.
    int blendingMode() const;
    // The seed lies in the image and, for reference sampling, a reference layer exists (else the
    // alert, when asked for).
    bool canBucketFillWithEventShowAlert(const std::shared_ptr<TavEvent>& event, bool showAlert) const;
    // The tolerance change of a horizontal screen travel: a tenth of it up to one point, half of
    // it beyond.
    static float toleranceChangeForTravel(float travel);

    int blendMode() const { return m_blendMode; }
    TavPoint seedLocation() const { return m_seedLocation; }
    float draggedTolerance() const { return m_draggedTolerance; }
    const std::shared_ptr<TavLineHelper>& lineHelper() const { return m_lineHelper; }
    const std::shared_ptr<TavImageHelper>& dotHelper() const { return m_dotHelper; }

protected:
    TavSomeFillTool() = default;
    void buildProperties() override;

private:
    std::shared_ptr<TavBucketDrawable> activeBucketDrawable() const;
    void bucketBeginWithEvent(const std::shared_ptr<TavEvent>& event);
    void bucketMoveWithEvent(const std::shared_ptr<TavEvent>& event);
    void bucketEndWithEvent(const std::shared_ptr<TavEvent>& event);
    void bucketFillBlit(bool blit);
    void updateToleranceInfo() const;
    void lassoBeginWithEvent(const std::shared_ptr<TavEvent>& event);
    void lassoMoveWithEvent(const std::shared_ptr<TavEvent>& event);
    void lassoEndWithEvent(const std::shared_ptr<TavEvent>& event);
    void lassoFill();
    bool startDotTouchedWithEvent(const std::shared_ptr<TavEvent>& event) const;
    void removeHelpersIfExist();
    void addUndoStep();
    void undoSetLinePoints(const QList<TavPoint>& points);
    void placeStartDot(const TavPoint& location);

    std::shared_ptr<TavLineHelper> m_lineHelper;
    std::shared_ptr<TavImageHelper> m_dotHelper;
    bool m_autoCloseCurrent = true;
    int m_blendMode = 1;
    TavPoint m_seedLocation;
    float m_draggedTolerance = 0;
    std::optional<QList<TavPoint>> m_beginPoints;
};
