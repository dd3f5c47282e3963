#pragma once
// The clone tool paints with pixels taken from another place of the picture. The user first picks
// a source point (Option-click or a long press, shown with a cross), then paints: the clone
// drawable draws each dab from a whole-canvas render of the chosen layers, held in RAM and loaded
// into the drawable's auxiliary drawable shifted by the offset between the source point and the
// stroke. With "aligned" the first stroke's offset holds for every later stroke; without it every
// stroke starts again at the source point. The heal tool is the same tool over the healing
// drawable.

#include "engine/tools/TavFreehandTool.h"
#include "engine/tools/TavToolSourceMarker.h"
#include "engine/tools/TavToolKind.h"

class TavAuxDrawable;
class TavStorage2;

class TavCloneTool : public TavToolKind<TavCloneTool, TavFreehandTool> {
    TAV_PRESET_ITEM_CLASS()

public:
    static constexpr qint64 kType = 33;
    static constexpr int kDrawableMode = 8;

    static constexpr TavToolAnswers kAnswers{.type = kType, .shortcut = "S", .iconName = "ToolClone",
                                             .cursorName = "ToolPaintCursor",
                                             .controllerName = "TLCloneToolController", .toolpack = 15,
                                             .interfaceType = 2, .drawableClass = "TavCloneDrawable",
                                             .drawableMode = kDrawableMode, .needsBrush = true,
                                             .needsColor = false, .supportsFlow = true,
                                             .supportsBlending = true, .usesLongTap = true,
                                             // A long press picks the source, never a colour.
                                             .longTapEyedropper = false, .allowsAuxStamp = false};

    bool usesDefaultLongTapDelay() const { return true; }
    // Whether the source is loaded again from the stored pixels after each stroke (the healing
    // drawable changes it), and whether a stroke's end shows the progress popup.
    virtual bool reloadSourceAfterBlit() const { return false; }
    virtual bool showProcessingPopup() const { return false; }

    // --- The source ---------------------------------------------------------------------------------
    const TavToolSourceMarker& sourceMarker() const { return m_marker; }
    bool isSourceSelected() const { return m_marker.exists(); }
    // The holder of the source pixels: the auxiliary drawable of the active drawable.
    std::shared_ptr<TavAuxDrawable> auxDrawable() const;
    TavPoint sourceOrigin() const;
    const std::shared_ptr<TavStorage2>& sourceStorage() const { return m_sourceStorage; }
    // Renders the layers "sample" names over the whole canvas and loads them at no offset.
    void loadSource();
    // Renders them again, keeping the offsets.
    void reloadSource();
    void loadSourceStorageToAuxDrawable();
    void setSourceOriginIfNecessaryForLocation(const TavPoint& location);
    // The alert of a stroke made before a source was chosen.
    virtual void showSourceAlert() const;

    // --- Events -----------------------------------------------------------------------------------
    void prepare() override;
    void deactivate() override;
    void beginWithEvent(const std::shared_ptr<TavEvent>& event) override;
    void moveWithEvent(const std::shared_ptr<TavEvent>& event) override;
    void endWithEvent(const std::shared_ptr<TavEvent>& event) override;
    bool revokeWithEvent(const std::shared_ptr<TavEvent>& event) override;
    void longTapBeginWithEvent(const std::shared_ptr<TavEvent>& event) override;
    void mouseMovedWithEvent(const std::shared_ptr<TavEvent>& event) override;
    void keyOptionFlagChanged() override;
    // How to pick the source and size the brush, naming the tool.
    QString descriptionAttributedString() const override;
    // While active a new "sample" renders the source again at once; the change is announced
    // without marking the tool modified.
    void propertyChanged(const QString& key) override;

protected:
    TavCloneTool() = default;
    void buildProperties() override;

private:
    bool isSourceMode() const { return longTap() || isOptionKeyDown(); }
    void dropSourceStorage();
    // The end of a painted stroke: painted and committed.
    void finishStrokeWithEvent(const std::shared_ptr<TavEvent>& event);

    TavToolSourceMarker m_marker{QStringLiteral("Source Point: %1,%2")};
    std::shared_ptr<TavStorage2> m_sourceStorage;
    // The marker's location when the first stroke after choosing the source began.
    TavPoint m_sourceOrigin0;
    // The offset from source to stroke, whole pixels.
    TavPoint m_sourceOrigin;
    bool m_sourceOriginSet = false;
    // A stroke changed the source in the auxiliary drawable; the stored pixels go back in before
    // the next stroke.
    bool m_sourceRefillPending = false;
    // The running gesture is a stroke that began with a source chosen.
    bool m_painting = false;
};
