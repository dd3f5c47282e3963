#pragma once
// Draws a text layer's styled text into its tiles on the CPU and answers where that text lies: its
// layout box and its ink box in points and in document pixels, the caret position under a point
// and whether a point touches the text.
//
// Text is laid out in points, y down from the top-left corner of the text box; one point is
// ppi / 72 pixels, and the layer transform maps text-box pixels into the document. The renderer
// reads every parameter in single precision. The layout of the last (string, width) is kept, so
// bound queries and the tiles of one render lay the text out once; it changes no pixel.
// Main thread only.

#include "engine/gpu/TavRenderOSViewOperation.h"
#include "engine/text/TavAttributedString.h"

#include <QTransform>

#include <memory>
#include <optional>

class TavTextLayout;

class TavRenderTextOperation : public TavRenderOSViewOperation {
public:
    // Parameter names.
    static inline const QString kAttributedString = QStringLiteral("attributedString");
    static inline const QString kHidden = QStringLiteral("hidden");
    static inline const QString kPpi = QStringLiteral("ppi");
    static inline const QString kTransformA = QStringLiteral("transformA");
    static inline const QString kTransformB = QStringLiteral("transformB");
    static inline const QString kTransformC = QStringLiteral("transformC");
    static inline const QString kTransformD = QStringLiteral("transformD");
    static inline const QString kTransformTx = QStringLiteral("transformTx");
    static inline const QString kTransformTy = QStringLiteral("transformTy");
    static inline const QString kTextWidth = QStringLiteral("textWidth");

    ~TavRenderTextOperation() override;

    bool allowGPUProcessing() const override { return false; }
    bool allowCPUProcessing() const override { return true; }
    void processCPU() override;

    // ---- Measurements in points (w: text width in points, 0 = automatic) ----------------------
    // (0, 0) and the used size of the laid-out text.
    TavRect textualInPointsForStringTextWidth(const TavAttributedString& string, float w);
    // The lines and every glyph's ink; the zero rectangle for no text.
    TavRect renderingRectInPointsForStringTextWidth(const TavAttributedString& string, float w);
    // The layout frame: the used size, as wide as w when w is set.
    TavRect frameForStringInPointsTextWidth(const TavAttributedString& string, float w);
    TavRect renderingFrameForStringInPointsTextWidth(const TavAttributedString& string, float w)
    {
        return renderingRectInPointsForStringTextWidth(string, w);
    }

    // ---- Measurements in document pixels (tw: text width in document pixels) -----------------
    // The layout frame scaled to pixels and mapped through the transform (bounding rectangle).
    TavRect rectInPixelsForStringPpiTransformTextWidth(const TavAttributedString& string, float ppi, const QTransform& transform, float tw);
    // The rendering frame scaled to pixels, mapped through the transform and grown by a pixel on
    // every side.
    TavRect renderingRectInPixelsForStringPpiTransformTextWidth(const TavAttributedString& string, float ppi, const QTransform& transform,
                                                                float tw);

    // Text points to the pixels of a bitmap of the height whose rows count upwards: the scale to
    // pixels, the transform, then the flip about the height.
    static QTransform contextTransformWithHeightWithPpiWithTransform(int height, float ppi, const QTransform& transform);

    // Draws the text laid out within w points (none clears the output) into the output storage,
    // which was cleared by its maker, then marks it plain when it stayed clear and takes the
    // premultiplication out. The bitmap height is that of the rendering frame; it cancels out.
    void renderAttrStringWithBufferHeightAndTextWidthAndPpiAndTransform(const TavAttributedString* string, int bufferHeight, float w,
                                                                       float ppi, const QTransform& transform);

    // ---- Hit tests (document point) ------------------------------------------------------------
    qint64 glyphIndexForStringAtLocationWithPpiWithTransformTextWidth(const TavAttributedString& string, TavPoint location, float ppi,
                                                                     const QTransform& transform, float tw);
    bool isTouchingForStringAtLocationWithPpiWithTransformTextWidth(const TavAttributedString& string, TavPoint location, float ppi,
                                                                   const QTransform& transform, float tw);

protected:
    TavRenderTextOperation();
    friend class TavOperation2;

private:
    TavRect renderingRectInPixelsForStringPpiTransformPointWidth(const TavAttributedString& string, float ppi, const QTransform& transform,
                                                                 float w);
    // The text laid out within w points, kept for the next query of the same string and width.
    const TavTextLayout& layoutForStringTextWidth(const TavAttributedString& string, float w);
    // The point in text space for the document point, with the measured size of the text; none
    // when the transform cannot be inverted.
    std::optional<TavPoint> textPointForStringAtLocationWithPpiWithTransformTextWidth(const TavAttributedString& string, TavPoint location,
                                                                                      float ppi, const QTransform& transform, float tw,
                                                                                      TavRect& measured);
    // The parameters as the renderer reads them: 32-bit floats.
    QTransform transformParameter() const;
    float floatParameter(const QString& name) const;

    std::optional<TavAttributedString> m_layoutString;
    float m_layoutWidth = 0;
    std::unique_ptr<TavTextLayout> m_layout;
};
