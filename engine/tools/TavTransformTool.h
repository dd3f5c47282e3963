#pragma once
// The base of the tools that transform pixels geometrically. It opens the transform of the
// selected layers (or of the selection mask alone, per transformSelectionOnly) when the tool
// becomes active, refuses activation when there is nothing that can be transformed, applies the
// result as one undo step on Return or Done and drops it on Escape, Cancel or any other way the
// tool is left. The handles and the matrix or surface the user edits belong to the subclass.

#include "engine/tools/TavTool.h"
#include "engine/tools/TavToolKind.h"

class TavImage3;

class TavTransformTool : public TavToolKind<TavTransformTool, TavTool> {
public:
    static inline const QString kInterpolationKey = QStringLiteral("interpolation");

    // The target of the transform, set by the callers that switch to the tool. A transform keeps
    // the target it was opened with: a caller that sets another while the tool is active (and so
    // is not activated again) must not leave that transform open or apply the other.
    bool transformSelectionOnly() const { return m_transformSelectionOnly; }
    void setTransformSelectionOnly(bool selectionOnly) { m_transformSelectionOnly = selectionOnly; }
    // Whether the open transform is the selection's: the target at activation.
    bool transformsSelection() const { return m_transformsSelection; }

    static constexpr TavToolAnswers kAnswers{.toolpack = 1, .drawableClass = "", .drawableMode = 1,
                                             .needsBrush = false, .needsColor = false,
                                             .receiveBeginEventWithoutMoving = false,
                                             .snapToDynamicGuides = true, .worksWithPixelsLocked = false,
                                             .saveAllowedWhenActive = false};
    int requiredLayerMode() const override { return m_transformSelectionOnly ? kAnyLayer : kVisibleActiveLayer; }

    // Refuses, with an alert that says why, when there is nothing to transform.
    bool canActivate() const override;
    void activate() override;
    void deactivate() override;
    // Return applies, Escape cancels, the arrows nudge (more with Shift); other keys are not
    // handled.
    bool keyDown(int keyCode) override;
    // Applies the transform as one undo step, then goes back to the previous tool.
    virtual void done();
    // Goes back to the previous tool; leaving the tool drops the transform.
    virtual void cancel();
    QString descriptionAttributedString() const override;

    // The "interpolation" option (1 nearest … 5 sharper cubic).
    int interpolationOption() const;

protected:
    TavTransformTool() = default;
    void buildProperties() override;
    // The active document's image; null without one.
    static std::shared_ptr<TavImage3> activeImage();

    // Nudges; nothing in this class.
    virtual void moveUp() {}
    virtual void moveUpMore() {}
    virtual void moveDown() {}
    virtual void moveDownMore() {}
    virtual void moveRight() {}
    virtual void moveRightMore() {}
    virtual void moveLeft() {}
    virtual void moveLeftMore() {}

private:
    // The active layer must be visible; no kind is demanded.
    static constexpr int kVisibleActiveLayer = 3;

    void updateInterpolationSaving();

    bool m_transformSelectionOnly = false;
    bool m_transformsSelection = false;
};
