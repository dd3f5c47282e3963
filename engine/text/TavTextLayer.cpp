/*
 * Keeps a layer of styled text rendered: the string, transform, width and resolution are the
 * source, and the tiles in the text node's buffer are derived from them. Changes are drawn by
 * generateTextLayerBuffer, which repairs fonts, fits the buffer to the measured text, hands the
 * state to the text operation and renders the tiles. Bounds and hit tests ask the same operation
 * but pass the layer's state as arguments, so they do not depend on the parameters being up to
 * date. The text node has to exist first, and after cleanup these paths return early or give an
 * empty answer.
 */
#include "engine/text/TavTextLayer.h"

#include "engine/gpu/TavGraphProcessor.h"
#include "engine/gpu/TavNode3.h"
#include "engine/gpu/TavProcessingImage.h"
#include "engine/gpu/TavProcessingManager.h"
#include "engine/layers/TavCanvasRequests.h"
#include "engine/layers/TavEffects.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "engine/properties/TavUnitProcessor.h"
#include "engine/storage/TavMipmapBuffer.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavStorageManager.h"
#include "engine/storage/TavTiledBuffer.h"
#include "engine/text/TavFontManager.h"
#include "engine/text/TavRenderTextOperation.h"
#include "platform/TavUndoManager.h"
#include "util/TavResources.h"

#include <cmath>

namespace {

// The constant is there for its initialiser, which registers the maker of empty layers under the
// type name during static initialisation.
const bool tavTextLayerRegistered = TavMerger::registerType(QStringLiteral("text"), &TavTextLayer::newEmpty);

// A new text layer typed at a point, in the style the text tool gave its text.
const bool tavTypingMakerInstalled = [] {
    // Handing over a maker lets code that knows only TavTypingLayer create a text layer.
    TavTypingLayer::setMaker([](const TavMerger::ImagePtr& image, const QVariantMap& textJSON, TavPoint origin) -> TavMerger::Ptr {
        return TavTextLayer::createWithImageStringOrigin(image, TavAttributedString::createWithJSONDict(textJSON), origin);
    });
    return true;
}();

constexpr int kRGBA8Format = 5;
constexpr int kDefaultResolution = 72;

// Ties move away from zero, so an origin of (10.5, -2.5) becomes the translation (11, -3).
double roundHalfAwayFromZero(double value) { return std::round(value); }

}  // namespace

TavMerger::Ptr TavTextLayer::newEmpty() { return Ptr(new TavTextLayer); }

std::shared_ptr<TavTextLayer> TavTextLayer::createWithImageStringOrigin(const ImagePtr& image, const TavAttributedString& string,
                                                                        TavPoint origin)
{
    return createWithImageStringTransform(image, string,
                                          QTransform::fromTranslate(roundHalfAwayFromZero(origin.x), roundHalfAwayFromZero(origin.y)));
}

std::shared_ptr<TavTextLayer> TavTextLayer::createWithImageStringTransform(const ImagePtr& image, const TavAttributedString& string,
                                                                           const QTransform& transform)
{
    auto layer = createWithImage<TavTextLayer>(image);
    // Transform and string are both set before the buffer is generated, since its rectangle is
    // measured from them.
    layer->setTransform(transform);
    layer->m_string = string.stringWithRemovedNotUsedAttributes();
    TavFontManager::sharedInstance();
    layer->generateTextLayerBuffer();
    return layer;
}

void TavTextLayer::initWithImage(const ImagePtr& image)
{
    TavContentMerger::initWithImage(image);
    createTextNode();
}

void TavTextLayer::initWithPSDDictionarySrcFormatImage(const QVariantMap& dictionary, int srcFormat, const ImagePtr& image)
{
    TavContentMerger::initWithPSDDictionarySrcFormatImage(dictionary, srcFormat, image);
    createTextNode();
    const std::optional<QVariantMap> json = jsonDictFromPSDDict(dictionary);
    // Either refusal leaves the layer with its node but without a string, and the flag tells the
    // caller through refusedPSDEntry. Nothing is rendered in that case.
    if (!json) {
        m_refusedPSDEntry = true;
        return;
    }
    // Photoshop fonts this machine lacks quietly become the default font.
    const TavAttributedString string = TavAttributedString::createWithJSONDict(*json);
    // The transform is worked out from the box of the string, so the text has to be read first.
    const std::optional<QTransform> transform = transformFromPSDDict(dictionary, string);
    if (!transform) {
        m_refusedPSDEntry = true;
        return;
    }
    setTransform(*transform);
    m_string = string.stringWithRemovedNotUsedAttributes();
    generateTextLayerBuffer();
}

void TavTextLayer::copyFrom(const TavMerger& source, const ImagePtr& image)
{
    TavContentMerger::copyFrom(source, image);
    // The cast is unchecked, so the source must be a text layer. The stored dictionary is copied
    // too, which makes the copy of a damaged layer damaged as well and lets it write back the same
    // entries.
    const auto& text = static_cast<const TavTextLayer&>(source);
    setTransform(text.transform());
    m_string = text.m_string;
    m_storedText = text.m_storedText;
    updateTextNodeName();
    generateTextLayerBuffer();
}

void TavTextLayer::buildProperties()
{
    TavContentMerger::buildProperties();
    // A width of 0 means automatic width, the same meaning the text operation gives it, and the
    // disabled string is its label.
    const auto width = addParameter(kTextWidth, "Text Width", 0, 99999, 0, 1);
    width->setUnitProcessor(TavUnitProcessor::createWithType(1));
    width->setDefaultUnit(0);
    width->setDisplayUnit(0);
    width->setPxUnitDecimalPlaces(2);
    width->setDisabledString(QStringLiteral("Auto Width"));
}

void TavTextLayer::createTextNode()
{
    m_textNode = TavNode3::createNode();
    m_textNode->setOperation(TavOperation2::createOperation<TavRenderTextOperation>());
    m_textNode->setName(QStringLiteral("Text"));
    updateTextNodeName();
}

void TavTextLayer::updateTextNodeName()
{
    // A node may be absent here, as after cleanup. A layer called "Title" gets a node called
    // "Title Context", while an unnamed layer keeps the node name it has.
    if (m_textNode && !name().isEmpty()) m_textNode->setName(QStringLiteral("%1 Context").arg(name()));
}

void TavTextLayer::setNameQuiet(const QString& name)
{
    TavContentMerger::setNameQuiet(name);
    updateTextNodeName();
}

QString TavTextLayer::description() const
{
    const auto operation = textOperation();
    return name() + QStringLiteral(" Text Layer") + QStringLiteral(" oper:%1").arg(operation ? operation->className() : QString());
}

void TavTextLayer::cleanup()
{
    // The buffer is cleaned up through the node, so it has to go before the node is released. From
    // then on textOperation returns null, which the methods using it check for.
    if (m_textNode) {
        if (const auto& buffer = m_textNode->mipmapBuffer()) buffer->cleanup();
        m_textNode->cleanup();
        m_textNode.reset();
    }
    TavContentMerger::cleanup();
}

QImage TavTextLayer::thumbnailWithSizeScaleBgColor(TavSize, double, const TavColor&)
{
    return TavResources::imageNamed(QStringLiteral("TextLayerThumbnail"));
}

std::shared_ptr<TavRenderTextOperation> TavTextLayer::textOperation() const
{
    return m_textNode ? std::dynamic_pointer_cast<TavRenderTextOperation>(m_textNode->operation()) : nullptr;
}

// ---- Text -----------------------------------------------------------------------------------------

void TavTextLayer::setStringQuiet(const TavAttributedString& string)
{
    // Cleaning comes before the comparison, so strings that differ only in attributes the layer
    // drops count as equal and leave the parameters valid.
    const TavAttributedString cleaned = string.stringWithRemovedNotUsedAttributes();
    if (m_string == cleaned) return;
    m_string = cleaned;
    invalidateParameters();
}

void TavTextLayer::setStringAndTransform(const std::optional<TavAttributedString>& string, const QTransform& matrix)
{
    // The old state is copied before it is overwritten. Undo calls this same method with it, which
    // registers the state being undone in turn: after a change from A to B, undo restores A and
    // records B as the redo step. The text width is not part of this step; it is a property of its
    // own.
    const std::optional<TavAttributedString> previousString = m_string;
    const QTransform previousTransform = transform();
    m_string = string ? std::optional(string->stringWithRemovedNotUsedAttributes()) : std::nullopt;
    setTransform(matrix);
    regenerateAndRefresh();
    if (const auto owner = image(); const auto manager = owner ? owner->undoManager() : nullptr) {
        manager->registerUndoWithTargetHandler(std::static_pointer_cast<TavTextLayer>(self()),
                                               [previousString, previousTransform](const std::shared_ptr<TavTextLayer>& layer) {
                                                   layer->setStringAndTransform(previousString, previousTransform);
                                               });
    }
    changed();
    TavCanvasRequests::updateLayerThumbnails();
}

void TavTextLayer::regenerateAndRefresh()
{
    invalidateParameters();
    generateTextLayerBuffer();
    if (const auto& stack = effects()) stack->updateBuffers();
    TavCanvasRequests::refresh();
}

void TavTextLayer::applyTypingWithUndoTitle(const QString&)
{
    // Text made up of nothing but white space is not applied, and the layer keeps its earlier
    // string. The width is set before the string so that the single regeneration in
    // setStringAndTransform already measures with it.
    if (!m_typingString || m_typingString->string().trimmed().isEmpty()) return;
    setTextWidthValue(m_typingTextWidth);
    setStringAndTransform(m_typingString, transform());
}

void TavTextLayer::updateTransformFromTypingOffset()
{
    QTransform moved = transform();
    // The offset is added to the translation directly, without passing through the scale or
    // rotation: an offset of (3, -2) takes a translation of (100, 50) to (103, 48). Clearing it
    // afterwards means that a second call moves nothing.
    moved.setMatrix(moved.m11(), moved.m12(), 0, moved.m21(), moved.m22(), 0, moved.dx() + m_typingTextOffset.x,
                    moved.dy() + m_typingTextOffset.y, 1);
    setTransform(moved);
    m_typingTextOffset = TavPoint();
}

void TavTextLayer::updateTyping()
{
    // Lighter than regenerateAndRefresh: the effects' buffers are not updated, and only the canvas
    // content is asked to redraw. Regenerating also passes the image's current typing state on to
    // the operation.
    invalidateParameters();
    generateTextLayerBuffer();
    TavCanvasRequests::updateCanvasContent();
}

void TavTextLayer::fixMissingFonts()
{
    if (!m_string) return;
    const TavFontManager& catalogue = TavFontManager::sharedInstance();
    TavAttributedString repaired = *m_string;
    // The loop reads the runs of m_string and edits the copy, so the ranges it walks cannot shift
    // while attributes are being replaced.
    for (const TavAttributedString::Run& run : m_string->runs()) {
        const TavTextRange range(run.location, run.length);
        const QVariant font = run.attributes.value(TavAttributedString::fontAttributeName);
        const bool hasFont = font.metaType() == QMetaType::fromType<TavFont>();
        const TavFont current = hasFont ? font.value<TavFont>() : TavFont();
        // The size is judged apart from the font: a missing font at 18 points becomes the default
        // font at 18, whereas a size of 0 or NaN becomes kMissingFontSize even if the font itself
        // is installed.
        const bool sized = hasFont && std::isfinite(current.pointSize) && current.pointSize > 0;
        if (!sized || !catalogue.fontExistsForFont(current)) {
            const TavFont replacement{TavFontManager::defaultTavFontName(), sized ? current.pointSize : kMissingFontSize};
            repaired.addAttributeValueRange(TavAttributedString::fontAttributeName, QVariant::fromValue(replacement), range);
        }
        const QVariant kerning = run.attributes.value(TavAttributedString::kernAttributeName);
        if (kerning.isValid() && !std::isfinite(kerning.toDouble()))
            repaired.removeAttributeRange(TavAttributedString::kernAttributeName, range);
    }
    if (!(repaired == *m_string)) m_string = repaired;
}

// ---- Rendering ------------------------------------------------------------------------------------

int TavTextLayer::resolution() const
{
    // The forced value wins over the image's. An image value of zero or below counts as not set,
    // since one point is ppi / 72 pixels and a ppi of 0 would shrink the text to nothing.
    if (m_forcedResolution > 0) return m_forcedResolution;
    const auto owner = image();
    const int imageResolution = owner && owner->properties() ? owner->properties()->integerForKey(QStringLiteral("resolution")) : 0;
    return imageResolution > 0 ? imageResolution : kDefaultResolution;
}

float TavTextLayer::textWidth() const { return properties() ? properties()->floatForKey(kTextWidth) : 0; }

void TavTextLayer::setTextWidthValue(float width)
{
    // An unchanged width is not written, so it sets off no property change.
    if (properties() && properties()->floatForKey(kTextWidth) != width) properties()->setFloatForKey(width, kTextWidth);
}

void TavTextLayer::updateOperationsParameters()
{
    TavContentMerger::updateOperationsParameters();
    const auto operation = textOperation();
    if (!operation) return;
    const auto processing = std::dynamic_pointer_cast<TavProcessingImage>(image());
    // A layer without text sends an invalid variant, which also replaces the string sent earlier.
    operation->setParameterForName(m_string ? QVariant::fromValue(*m_string) : QVariant(), TavRenderTextOperation::kAttributedString);
    operation->setParameterForName(resolution(), TavRenderTextOperation::kPpi);
    operation->setParameterForName(processing && processing->isTyping(), TavRenderTextOperation::kHidden);
    const QTransform& matrix = transform();
    // QTransform computes x' = m11 x + m21 y + dx, so B is m12 and C is m21. For rotate(90) that
    // makes B 1 and C -1; swapping them would turn the text the other way. The perspective terms
    // are not sent, as the layer's matrix is affine.
    operation->setParameterForName(matrix.m11(), TavRenderTextOperation::kTransformA);
    operation->setParameterForName(matrix.m12(), TavRenderTextOperation::kTransformB);
    operation->setParameterForName(matrix.m21(), TavRenderTextOperation::kTransformC);
    operation->setParameterForName(matrix.m22(), TavRenderTextOperation::kTransformD);
    operation->setParameterForName(matrix.dx(), TavRenderTextOperation::kTransformTx);
    operation->setParameterForName(matrix.dy(), TavRenderTextOperation::kTransformTy);
    operation->setParameterForName(textWidth(), TavRenderTextOperation::kTextWidth);
}

void TavTextLayer::generateTextLayerBuffer()
{
    if (!m_textNode) return;
    // Fonts are repaired before anything is measured, so the buffer is sized with the same fonts
    // the tiles are drawn with.
    fixMissingFonts();
    m_textNode->dirtyAll();
    updateContentBuffer();
    updateOperationsParameters();
    // Marked dirty a second time because updateContentBuffer may have given the node a new buffer
    // and the parameters have just been set. If the rectangle stayed the same the buffer is kept,
    // and without this its old tiles could pass for current ones.
    m_textNode->dirtyAll();
    renderAllTiles();
}

void TavTextLayer::renderAllTiles()
{
    const auto tiles = levelOneTiles();
    const auto& processor = TavProcessingManager::sharedInstance().graphProcessor();
    if (!tiles || !processor) return;
    // Missing tiles are created first so that the loop covers the whole buffer.
    tiles->createMissingTiles();
    for (const auto& tile : tiles->allStorages())
        processor->auxUnlockOperationStorage(processor->getCleanStorageWithNodeAtLocationInLevel(m_textNode, tile->location(), 1));
}

void TavTextLayer::updateContentBuffer()
{
    const std::shared_ptr<TavMipmapBuffer> current = m_textNode->mipmapBuffer();
    // Without text the node holds no buffer at all, and the buffer rectangle is updated only if
    // there was one to drop.
    if (!m_string) {
        if (current) {
            current->cleanup();
            m_textNode->setMipmapBuffer(nullptr);
            updateMipmapBufferRect();
        }
        return;
    }
    const TavRect canvas = canvasRect();
    TavRect wanted = isTransforming() ? canvas : contentBoundsInDocumentSpace();
    // Geometry read from a file can make the text as large as any number: nothing a document can
    // show lies beyond a square of the largest image size around the canvas.
    const double side = double(TavStorageManager::sharedInstance().maxImageSize());
    // With a canvas of 1000 by 800 and a largest image size of 30000, the square starts at
    // (-14500, -14600) and is 30000 on each side.
    wanted = wanted.intersection(TavRect(canvas.midX() - side / 2, canvas.midY() - side / 2, side, side));
    // Text lying wholly outside the square leaves no overlap. It gets an empty rectangle at the
    // canvas corner, which the next step widens to one pixel each way, so the buffer is never
    // created with a zero size.
    if (wanted.isNull()) wanted = TavRect(canvas.origin, TavSize());
    wanted.size = TavSize(std::max(wanted.width(), 1.0), std::max(wanted.height(), 1.0));
    // Keeping a buffer whose rectangle still fits avoids allocating it again; its pixels are
    // renewed through the dirty marks in generateTextLayerBuffer.
    if (current && current->rectInDocumentSpace() == wanted) return;
    if (current) current->cleanup();
    const auto buffer = createContentMipmapBufferWithRectOffsetFormat(wanted, wanted.origin, kRGBA8Format);
    m_textNode->setMipmapBuffer(buffer);
    updateMipmapBufferRect();
}

// ---- Bounds -----------------------------------------------------------------------------------------

TavRect TavTextLayer::preciseRenderingBoundsInDocumentSpace() const
{
    const auto operation = textOperation();
    if (!operation) return TavRect::null();
    return operation->renderingRectInPixelsForStringPpiTransformTextWidth(m_string.value_or(TavAttributedString()), float(resolution()),
                                                                          transform(), textWidth());
}

TavRect TavTextLayer::preciseTextualBoundsInDocumentSpace() const
{
    const auto operation = textOperation();
    if (!operation) return TavRect::null();
    return operation->rectInPixelsForStringPpiTransformTextWidth(m_string.value_or(TavAttributedString()), float(resolution()), transform(),
                                                                 textWidth());
}

TavRect TavTextLayer::contentBoundsInDocumentSpace() const
{
    const TavRect precise = preciseRenderingBoundsInDocumentSpace();
    // The null rectangle is passed on as it is, so that callers such as updateContentBuffer can
    // still recognise it.
    return precise.isNull() ? precise : precise.integral();
}

TavRect TavTextLayer::contentBoundsInDocumentSpaceWithoutTransform() const
{
    return renderingBoundsInDocumentSpaceWithoutTransformForString(m_string.value_or(TavAttributedString()));
}

TavRect TavTextLayer::renderingBoundsInDocumentSpaceWithoutTransformForString(const TavAttributedString& string) const
{
    const auto operation = textOperation();
    if (!operation) return TavRect::null();
    // The identity takes the place of the layer's transform, so the box is measured in the text's
    // own pixels, neither moved nor turned.
    return operation->renderingRectInPixelsForStringPpiTransformTextWidth(string, float(resolution()), QTransform(), textWidth()).integral();
}

TavRect TavTextLayer::textualBoundsInDocumentSpaceWithoutTransformForStringTextWidth(const TavAttributedString& string, float width) const
{
    const auto operation = textOperation();
    if (!operation) return TavRect::null();
    return operation->rectInPixelsForStringPpiTransformTextWidth(string, float(resolution()), QTransform(), width).integral();
}

TavRect TavTextLayer::textViewPreciseBoundsInDocumentSpaceForStringRendering(const TavAttributedString& string, bool rendering) const
{
    const TavRect box = rendering ? renderingBoundsInDocumentSpaceWithoutTransformForString(string)
                                  : textualBoundsInDocumentSpaceWithoutTransformForStringTextWidth(string, m_typingTextWidth);
    const TavRect layout = preciseTextualBoundsInDocumentSpace();
    // A turned box and its bounding rectangle share the same centre, so this point holds under
    // rotation too. If the layout spans x 100 to 300 and y 50 to 90, the centre is (200, 70), and
    // a box of 240 by 40 is placed at (80, 50).
    const TavPoint centre = layout.isNull() ? origin() : TavPoint(layout.midX(), layout.midY());
    const TavSize scale = textViewScale();
    const TavSize size(box.width() * scale.width, box.height() * scale.height);
    return TavRect(centre.x - size.width / 2, centre.y - size.height / 2, size.width, size.height);
}

qint64 TavTextLayer::glyphIndexForLocation(TavPoint location) const
{
    const auto operation = textOperation();
    // A layer without text answers 0, the start of the string. Otherwise the location is tested
    // with the transform, resolution and width that are also sent for drawing, so the answer
    // matches what is rendered.
    if (!operation || !m_string) return 0;
    return operation->glyphIndexForStringAtLocationWithPpiWithTransformTextWidth(*m_string, location, float(resolution()), transform(),
                                                                                 textWidth());
}

bool TavTextLayer::isTouchingTextAtLocation(TavPoint location) const
{
    const auto operation = textOperation();
    if (!operation || !m_string) return false;
    return operation->isTouchingForStringAtLocationWithPpiWithTransformTextWidth(*m_string, location, float(resolution()), transform(),
                                                                                textWidth());
}

// ---- Property changes -------------------------------------------------------------------------------

void TavTextLayer::propertyChanged(const QString& key)
{
    TavContentMerger::propertyChanged(key);
    if (key != kTextWidth) return;
    const auto owner = image();
    const auto manager = owner ? owner->undoManager() : nullptr;
    // An ordinary width change is not rendered here, because its caller does that:
    // applyTypingWithUndoTitle sets the width and then regenerates through setStringAndTransform.
    // During undo or redo the width returns through the property alone, so the layer has to render
    // itself.
    if (!manager || !(manager->isUndoing() || manager->isRedoing())) return;
    generateTextLayerBuffer();
    changed();
    TavCanvasRequests::updateLayerThumbnails();
}
