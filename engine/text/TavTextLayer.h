#pragma once
// The text layer (type "text"): styled text and an affine transform instead of stored pixels. Its
// content node renders the text into tiles on the CPU (TavRenderTextOperation); the layer sits in
// the layer tree like a pixel layer, with masks, clipping and effects. The transform maps pixels of
// the untransformed text box into the document; its translation is the box's top-left corner.
// Committed transforms fold their size into the font sizes and the text width, so text is always
// drawn afresh rather than resampled.
//
// A layer whose stored text or transform cannot be read is damaged: it takes no part in the graph
// and writes back the dictionary it was read from, so that no save loses the text. Main thread only.

#include "engine/layers/TavContentMerger.h"
#include "engine/layers/TavTypingLayer.h"
#include "engine/text/TavAttributedString.h"

#include <QStringList>

#include <optional>

class TavRenderTextOperation;

class TavTextLayer : public TavContentMerger, public TavTypingLayer {
public:
    static inline const QString kTextWidth = QStringLiteral("textWidth");
    // The size of a run read without a font, or with a size that is no positive number.
    static constexpr double kMissingFontSize = 50;

    // A new uninitialised text layer; use the create functions.
    static Ptr newEmpty();
    // The text at the point, taken to the nearest whole pixel.
    static std::shared_ptr<TavTextLayer> createWithImageStringOrigin(const ImagePtr& image, const TavAttributedString& string, TavPoint origin);
    static std::shared_ptr<TavTextLayer> createWithImageStringTransform(const ImagePtr& image, const TavAttributedString& string,
                                                                       const QTransform& transform);

    QString type() const override { return QStringLiteral("text"); }
    QString description() const override;
    bool hasEffects() const override { return true; }
    bool rasterizable() const override { return true; }
    int transformMethod() const override { return 3; }
    // Text is transformed through its affine matrix, which has no perspective.
    bool perspectiveTransformAllowed() const override { return false; }
    bool isTextType() const override { return true; }
    // A damaged layer takes no part in the graph.
    bool isPlaceholder() const override { return isDamaged(); }
    Ptr makeEmpty() const override { return newEmpty(); }
    void setNameQuiet(const QString& name) override;
    void cleanup() override;
    // Trimming never changes a text layer: its buffer always fits its text.
    bool canBeTrimmed() const override { return true; }
    void trim(bool) override {}
    // The icon "TextLayerThumbnail", whatever the size.
    QImage thumbnailWithSizeScaleBgColor(TavSize size, double scale, const TavColor& background) override;

    // ---- Text -----------------------------------------------------------------------------------
    const std::optional<TavAttributedString>& attributedString() const { return m_string; }
    // The stored text could not be read: the layer draws nothing and keeps its stored entries.
    bool isDamaged() const { return m_storedText.has_value(); }
    // Stores the cleaned text when it differs; no undo, no rendering.
    void setStringQuiet(const TavAttributedString& string);
    // The undoable change of text and transform together, rendered at once.
    void setStringAndTransform(const std::optional<TavAttributedString>& string, const QTransform& transform);

    // ---- Typing (TavTypingLayer) ------------------------------------------------------------------
    QString string() const override { return m_string ? m_string->string() : QString(); }
    void applyTypingWithUndoTitle(const QString& title) override;
    void updateTransformFromTypingOffset() override;
    void updateTyping() override;
    const std::optional<TavAttributedString>& typingString() const { return m_typingString; }
    void setTypingString(const std::optional<TavAttributedString>& string) { m_typingString = string; }
    float typingTextWidth() const { return m_typingTextWidth; }
    void setTypingTextWidth(float width) { m_typingTextWidth = width; }
    TavPoint typingTextOffset() const { return m_typingTextOffset; }
    void setTypingTextOffset(TavPoint offset) { m_typingTextOffset = offset; }

    // ---- Rendering --------------------------------------------------------------------------------
    std::shared_ptr<TavNode3> contentNode() const override { return m_textNode; }
    std::shared_ptr<TavRenderTextOperation> textOperation() const;
    // The forced resolution while an image resize runs, else the image's (72 without one).
    int resolution() const;
    float textWidth() const;
    void updateOperationsParameters() override;
    // Regenerates the buffer: repairs fonts, fits the buffer to the text and renders its tiles.
    void generateTextLayerBuffer();
    void updateTextLayerBuffer() { generateTextLayerBuffer(); }
    // Fits the text node's buffer to the text (to the whole image while transforming).
    void updateContentBuffer();
    // Every run gets an installed font: a missing one becomes the default font at its size, a run
    // without font (or with a size that is no positive number) the default font at 50 points;
    // kerning that is no finite number goes.
    void fixMissingFonts();

    // ---- Bounds (document pixels) -----------------------------------------------------------------
    TavRect contentBoundsInDocumentSpace() const override;
    TavRect renderBoundsInDocumentSpace() const { return contentBoundsInDocumentSpace(); }
    // The ink grown by a pixel on every side (a layer without text: two pixels around its origin).
    TavRect preciseRenderingBoundsInDocumentSpace() const;
    // The layout box (a layer without text: its origin).
    TavRect preciseTextualBoundsInDocumentSpace() const;
    TavRect contentBoundsInDocumentSpaceWithoutTransform() const override;
    TavRect renderingBoundsInDocumentSpaceWithoutTransformForString(const TavAttributedString& string) const;
    TavRect textualBoundsInDocumentSpaceWithoutTransformForStringTextWidth(const TavAttributedString& string, float textWidth) const;
    // The editor's box for the string, centred on the layer's layout box and not scaled with it.
    TavRect textViewPreciseBoundsInDocumentSpaceForStringRendering(const TavAttributedString& string, bool rendering) const;
    static TavSize textViewScale() { return TavSize(1, 1); }
    static bool useTransformScale() { return false; }
    qint64 glyphIndexForLocation(TavPoint location) const;
    bool isTouchingTextAtLocation(TavPoint location) const override;

    // ---- Geometry -----------------------------------------------------------------------------------
    TavPoint origin() const override { return TavPoint(transform().dx(), transform().dy()); }
    // Moves the rendered tiles by whole pixels; nothing is rendered again.
    void setOrigin(TavPoint point) override;
    void offsetBy(TavPoint offset) override;
    void resetTransform() override;
    void startTransformingWithClass(const AttachmentClass& transformableClass) override;
    void setPerspectiveTransform(const TavPerspectiveTransform& transform) override;
    void applyTransforming() override;
    void endTransforming() override;
    void transformInterpolation(const TavPerspectiveTransform& transform, int interpolation) override;
    void resizeWithScaleResolution(TavPoint scale, int resolution) override;
    void applyMatchColorProfileWithNameTransformLut(const QString& name, TavStorage2& lookupTable) override;
    // Registers the text and transform (those from before a running interactive transform) and
    // the effect values as the inverse step.
    void addFullUndo() override;
    void propertyChanged(const QString& key) override;

    // ---- Missing fonts ------------------------------------------------------------------------------
    // Records error 103 on the image, merged with the names an earlier error 103 holds.
    static void generateMissingFontErrorForImage(const QStringList& fonts, TavLayerImage& image);
    // The names an error 103 (itself or underlying) reports; empty for any other error.
    static QStringList extractMissingFontsFromError(const TavError& error);

    QVariantMap dictionaryValue() override;

    // ---- Photoshop type layers (TavTextLayerPhotoshop.cpp) ---------------------------------------
    // The text JSON of a Photoshop type layer entry ("textTransformation", "textAttributes" with the
    // parsed "EngineData") at the image's resolution, sizes in points with the transform's scale
    // folded in; none when the engine data fails a check (an index outside its array, a run array
    // shorter than its lengths, runs past the text, a colour of fewer than four numbers, a number
    // that is not finite, no "EngineDict") or the transform's scale is not finite and positive.
    std::optional<QVariantMap> jsonDictFromPSDDict(const QVariantMap& dictionary) const;
    // The layer transform that puts the box of the string read from that JSON where Photoshop's
    // anchor on the first baseline says, without the scale; none for a scale that is not usable.
    std::optional<QTransform> transformFromPSDDict(const QVariantMap& dictionary, const TavAttributedString& string) const;
    // The sheet's value for the key, else the default sheet's (possibly none).
    static QVariant getDataFromStyleSheet(const QVariantMap& sheet, const QVariantMap& defaultStyleSheet, const QString& key);
    // None without "Type" or "Values"; type 1 the RGB of Values[1…3], type 0 the grey of Values[1],
    // any other type pure red; a missing component reads 0.
    static std::optional<TavColor> colorFromColorDict(const QVariantMap& color);
    // a = "xx", b = "xy", c = "yx", d = "yy", "tx", "ty"; a missing key reads 0.
    static QTransform transformFromDict(const QVariantMap& dictionary);
    bool refusedPSDEntry() const override { return m_refusedPSDEntry; }

protected:
    TavTextLayer() = default;
    void initWithImage(const ImagePtr& image) override;
    void initWithDictionaryImage(const QVariantMap& dictionary, const ImagePtr& image) override;
    void initWithPSDDictionarySrcFormatImage(const QVariantMap& dictionary, int srcFormat, const ImagePtr& image) override;
    void copyFrom(const TavMerger& source, const ImagePtr& image) override;
    void buildProperties() override;

private:
    void createTextNode();
    void updateTextNodeName();
    // Reads the transform and the text of a layer dictionary; false when either cannot be read.
    bool readTextFromDictionary(const QVariantMap& dictionary);
    void markDamagedWithDictionary(const QVariantMap& dictionary);
    // Renders every tile of the text node's buffer now.
    void renderAllTiles();
    // Marks the parameters invalid, regenerates the buffer, lets the effects follow and refreshes.
    void regenerateAndRefresh();
    void setTextWidthValue(float width);

    std::shared_ptr<TavNode3> m_textNode;
    std::optional<TavAttributedString> m_string;
    bool m_transformApplied = false;
    QTransform m_transformBeforeTransform;
    int m_forcedResolution = 0;
    std::optional<TavAttributedString> m_typingString;
    float m_typingTextWidth = 0;
    TavPoint m_typingTextOffset;
    // The dictionary of a layer whose text could not be read, written back unchanged.
    std::optional<QVariantMap> m_storedText;
    bool m_refusedPSDEntry = false;
};
