#pragma once
// The eyedropper (type 18): picks a colour from the picture. While the pointer is pressed, or
// while the canvas uses it as the temporary eyedropper of a colour tool (a long press, Alt), it
// samples under the pointer, shows the loupe cursor with the sampled colour and the pixels around
// the pointer, and the sampled values in the info bar; the release hands an opaque enough colour
// to the tools and the recent colours. Sources: 1 the current layer, 2 all layers, 3 the
// reference layers, 4 the current layer with those below; sizes: 1 one pixel, 2, 3 and 4 the
// average of 3, 5 and 11 pixels square, any other 31.
//
// Sources 3 and 4 read a whole-document copy in main memory, made at the first sample that needs
// it and dropped on any undo, redo or new undo step of any document, when the document resigns
// active, when the tool goes, and (source 4) when the selected layers change.

#include "engine/tools/TavTool.h"
#include "engine/tools/TavToolKind.h"
#include "platform/TavColor.h"

#include <QList>

#include <optional>

class TavColorPresetItem;
class TavMipmapBuffer;
class TavStorage2;

class TavEyedropperTool : public TavToolKind<TavEyedropperTool, TavTool> {
    TAV_PRESET_ITEM_CLASS()

public:
    static constexpr qint64 kType = 18;
    enum SampleSource : int { kCurrentLayer = 1, kAllLayers = 2, kReference = 3, kCurrentAndBelow = 4 };
    // Where no sample was taken yet: any pointer position differs from it.
    static constexpr TavPoint kNoSampledLocation = TavPoint(-999999, -999999);
    // The side of the loupe's area at a zoom in screen points per picture pixel: 45, or an odd
    // side covering about 180 points above 4.1 points per pixel (3 at the least).
    static int loupeAreaSideForZoom(float pointsPerPixel);

    static constexpr TavToolAnswers kAnswers{.type = kType, .shortcut = "I", .iconName = "ToolEyedropper",
                                             .controllerName = "TLEyedropperToolController", .toolpack = 12,
                                             .drawableClass = "", .drawableMode = 1,
                                             .requiredLayerMode = kAnyLayer, .needsBrush = false,
                                             .needsColor = true, .longTapEyedropper = false,
                                             .receiveBeginEventWithoutMoving = true};
    // A shape without a brush outline, so the cursor-shape setting never applies.
    int cursorType() const override { return 6; }
    std::shared_ptr<TavPresetItem> colorItem() const override;
    void setColorItem(const std::shared_ptr<TavPresetItem>& color) override;

    void activate() override;
    void deactivate() override;

    // --- Events ---------------------------------------------------------------------------------
    void beginWithEvent(const std::shared_ptr<TavEvent>& event) override;
    void moveWithEvent(const std::shared_ptr<TavEvent>& event) override;
    void endWithEvent(const std::shared_ptr<TavEvent>& event) override;
    // Hovering with the standard cursor only reports the values under the pointer.
    void mouseMovedWithEvent(const std::shared_ptr<TavEvent>& event) override;
    bool revokeWithEvent(const std::shared_ptr<TavEvent>& event) override;

    // --- Sampling -------------------------------------------------------------------------------
    // Samples at the event's location unless it is where the last sample was, takes the loupe's
    // area, and updates the info bar and the cursor.
    void updateSampleColorWithEvent(const std::shared_ptr<TavEvent>& event);
    // The colour of the chosen source and size into sampledColor; sources 3 and 4 without a copy
    // of their pixels keep the previous sample.
    void sampleColorWithEvent(const std::shared_ptr<TavEvent>& event);
    TavPoint sampledLocationFromEvent(const std::shared_ptr<TavEvent>& event);
    void updateSampleStorage();
    void updateSampleStorageMipmapBufferIfNecessary();
    TavColor averageColorFromSampleStorageAtLocation(TavPoint location);
    TavRect sampleSizeAreaFromLocation(TavPoint location) const;
    // "RGBA: …" or, for a transparent sample, "Alpha: …" in the info bar, when the setting is on.
    void updateInfo();
    // The loupe while bigCursor is on, else the standard eyedropper cursor.
    void updateCursor() override;
    // The loupe picture for the sample and the area, at the screen's scale, in the canvas's turn.
    TavBitmapImage cursorImageWithColorArea(const std::optional<TavColor>& color, const QList<TavColor>& area) const;
    // The tool's colour joins the current swatch group.
    void addPresetItem();

    const std::optional<TavColor>& sampledColor() const { return m_sampledColor; }
    const std::optional<TavColor>& sampledColorRGB() const { return m_sampledColorRGB; }
    const TavPoint& sampledLocation() const { return m_sampledLocation; }
    const QList<TavColor>& sampleArea13x13() const { return m_sampleArea13x13; }
    const TavPoint& iosCursorOffset() const { return m_iosCursorOffset; }
    const std::shared_ptr<TavStorage2>& sampleStorage() const { return m_sampleStorage; }
    qint64 sampleStorageMode() const { return m_sampleStorageMode; }
    bool bigCursor() const { return m_bigCursor; }
    void setBigCursor(bool big) { m_bigCursor = big; }
    bool dontResetCursorInEndEvent() const { return m_dontResetCursorInEndEvent; }
    void setDontResetCursorInEndEvent(bool dontReset) { m_dontResetCursorInEndEvent = dontReset; }
    bool returnToPreviousToolAfterSampling() const { return m_returnToPreviousToolAfterSampling; }
    void setReturnToPreviousToolAfterSampling(bool value) { m_returnToPreviousToolAfterSampling = value; }
    bool returnToRecentPaintToolAfterSampling() const { return m_returnToRecentPaintToolAfterSampling; }
    void setReturnToRecentPaintToolAfterSampling(bool value) { m_returnToRecentPaintToolAfterSampling = value; }

    ~TavEyedropperTool() override;

protected:
    TavEyedropperTool() = default;
    void commonInit() override;
    void buildProperties() override;

private:
    // Drops the whole-document copy and its averaging buffer.
    void releaseSampleStorage();
    // The sampled colour as it will print: the picture's colour space assigned, CMYK proofed.
    void assignImageColorSpace();
    // On the next turn of the main queue: the colour to the tools and the recent colours, then
    // the switch back the flags ask for.
    void applySampledColorLater();

    std::optional<TavColor> m_sampledColor;
    std::optional<TavColor> m_sampledColorRGB;
    TavPoint m_sampledLocation = kNoSampledLocation;
    QList<TavColor> m_sampleArea13x13;
    TavPoint m_iosCursorOffset;
    std::shared_ptr<TavStorage2> m_sampleStorage;
    std::shared_ptr<TavMipmapBuffer> m_sampleStorageMipmapBuffer;
    qint64 m_sampleStorageMode = 0;
    // Keeps the observations of the undo managers, the document and the layer selection.
    std::shared_ptr<int> m_cacheObserver;
    bool m_bigCursor = false;
    bool m_dontResetCursorInEndEvent = false;
    bool m_returnToPreviousToolAfterSampling = false;
    bool m_returnToRecentPaintToolAfterSampling = false;
    std::shared_ptr<TavColorPresetItem> m_color;
};
