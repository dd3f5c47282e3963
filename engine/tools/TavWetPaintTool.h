#pragma once
// The wet paint tool: paints with paint that mixes with the pixels already on the canvas, through
// the wet paint drawable. The tool decides when paint is loaded into the brush (a new brush or
// colour, Command + L, the "loadPaint" action), lets the user load the brush from a point of the
// canvas (Option-click or a long press, shown with a cross), keeps the drawable's copy of the
// layer fresh after undo, redo and option changes, and maps the brush's settings onto the
// drawable. The smudge tool is the same tool without paint.

#include "engine/tools/TavFreehandTool.h"
#include "engine/tools/TavToolSourceMarker.h"
#include "engine/tools/TavToolKind.h"

class TavDrawable3;
class TavObserver;
class TavStorage2;

class TavWetPaintTool : public TavToolKind<TavWetPaintTool, TavFreehandTool> {
    TAV_PRESET_ITEM_CLASS()

public:
    static constexpr qint64 kType = 27;
    static constexpr int kDrawableMode = 10;

    static constexpr TavToolAnswers kAnswers{.type = kType, .shortcut = "B", .iconName = "ToolWetPaint",
                                             .cursorName = "ToolSmudgeCursor",
                                             .controllerName = "TLWetPaintToolController",
                                             .defaultBuiltinBrushGroupName = "Digital Painting", .toolpack = 3,
                                             .drawableClass = "TavWetPaintDrawable",
                                             .drawableMode = kDrawableMode, .needsBrush = true,
                                             .needsColor = true, .supportsFlow = true, .supportsBlending = true,
                                             .symmetryAllowed = true, .usesLongTap = true,
                                             .allowsAuxStampWithoutEachStrokeEnabled = false,
                                             .forceSingleJitterCount = true, .maxStampSize = 2000};

    // A self-cleaning brush keeps no paint, so a long press picks a colour instead of loading.
    bool longTapEyedropper() const override { return brushAutoclean(); }
    bool allowWetness() const { return true; }

    // --- Paint ------------------------------------------------------------------------------------
    void setBrush(std::shared_ptr<TavBrushPresetItem> brush) override;
    void setColor(std::shared_ptr<TavColorPresetItem> color) override;
    // Asks the wet paint drawable of the active raster layer for a full load at the next stroke.
    virtual void loadPaint();
    // Command + L loads paint.
    bool keyDown(int keyCode) override;
    // 2 for a clearing brush in Full mode, else the brush's "blendTransparencyMode".
    int wetTransparencyMode() const override;
    using TavFreehandTool::updateParametersOfDrawable;
    void updateParametersOfDrawable(TavStrokeDrawing& drawable) override;
    // The drawable reads the layer's pixels again at its next stroke.
    void reloadContent();

    // --- Loading from the canvas ------------------------------------------------------------------
    const TavToolSourceMarker& sourceMarker() const { return m_marker; }
    // The pixels around the point (and around its mirror image with symmetry) become the paint
    // of the next dabs; nothing with a self-cleaning brush or without a wet paint drawable.
    void loadCanvasAtLocation(const TavPoint& location);
    // A square the size the brush picks up, centred on the point, from full-resolution pixels of
    // the drawable's copy of the layer, the layer's edge repeated beyond it.
    std::shared_ptr<TavStorage2> loadCanvasToStorageAtLocation(const TavPoint& location) const;
    const std::shared_ptr<TavStorage2>& sourceStorage() const { return m_sourceStorage; }
    const std::shared_ptr<TavStorage2>& sourceSymmStorage() const { return m_sourceSymmStorage; }

    // --- Events -----------------------------------------------------------------------------------
    void activate() override;
    void deactivate() override;
    void beginWithEvent(const std::shared_ptr<TavEvent>& event) override;
    void moveWithEvent(const std::shared_ptr<TavEvent>& event) override;
    void endWithEvent(const std::shared_ptr<TavEvent>& event) override;
    bool revokeWithEvent(const std::shared_ptr<TavEvent>& event) override;
    void longTapBeginWithEvent(const std::shared_ptr<TavEvent>& event) override;
    void mouseMovedWithEvent(const std::shared_ptr<TavEvent>& event) override;
    void keyOptionFlagChanged() override;
    // How to load the brush from the canvas, load paint and size the brush; the smudge tool shows it too.
    QString descriptionAttributedString() const override;

    // --- Keeping the drawable's copy fresh ------------------------------------------------------
    void didUndoOrRedo(const TavNotification& notification);
    void propertyChanged(const QString& key) override;
    void presetItemChanged(const TavNotification& notification) override;
    void childObjectOrPropertyChanged(const TavNotification& notification) override;

protected:
    TavWetPaintTool() = default;
    void buildProperties() override;
    // NO for the smudge tool, which only smears what is there.
    virtual bool loadsPaint() const { return true; }
    bool brushAutoclean() const;

private:
    // Source mode, in which a gesture picks the point: Option held or a long press.
    bool isSourceMode() const { return longTap() || isOptionKeyDown(); }
    std::shared_ptr<TavDrawable3> activeWetPaintDrawable() const;
    void dropSourceStorages();

    TavToolSourceMarker m_marker{QStringLiteral("Load From Canvas At: %1,%2")};
    std::shared_ptr<TavStorage2> m_sourceStorage;
    std::shared_ptr<TavStorage2> m_sourceSymmStorage;
    std::shared_ptr<TavObserver> m_didUndoObserver;
    std::shared_ptr<TavObserver> m_didRedoObserver;
    std::shared_ptr<TavObserver> m_didCloseUndoGroupObserver;
};
