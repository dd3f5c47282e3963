#include "ui/dock/TLTextToolController.h"

#include "engine/canvas/TavCanvas.h"
#include "engine/canvasview/TLCanvasView.h"
#include "engine/gpu/TavDocumentControllerInterface.h"
#include "engine/image/TavImage3.h"
#include "engine/image/layers/TavImageLayers.h"
#include "engine/image/sessions/TavImageSessions.h"
#include "engine/properties/TavObserver.h"
#include "engine/text/TavTextLayer.h"
#include "engine/tools/TavTextTool.h"
#include "platform/TavNotification.h"
#include "ui/controls/TLButton.h"
#include "ui/controls/TLTextView.h"
#include "ui/dock/TLToolOptionsRegistry.h"

#include <QCoreApplication>
#include <QHBoxLayout>

#include <cmath>

namespace {

const bool registered = TLToolOptionsRegistry::registerClassName<TLTextToolController>(QStringLiteral("TLTextToolController"));

std::shared_ptr<TavTextLayer> activeTextLayer()
{
    const auto image = TavDocumentControllerInterface::currentActiveImage();
    return image ? std::dynamic_pointer_cast<TavTextLayer>(image->layers().textTypeActiveLayer()) : nullptr;
}

// The canvas view of the active document: the canvas's view, or the parent of its display view.
QWidget* activeCanvasView(const TavCanvas& canvas)
{
    QWidget* view = canvas.canvasView();
    if (!view || dynamic_cast<TLCanvasView*>(view)) return view;
    return dynamic_cast<TLCanvasView*>(view->parentWidget()) ? view->parentWidget() : view;
}

// Text is laid out in points: one point is resolution / 72 document pixels.
double pixelsPerPoint(const TavTextLayer& layer) { return double(layer.resolution()) / 72.0; }

}  // namespace

TLTextToolController::~TLTextToolController() { removeEditor(); }

std::shared_ptr<TavTextTool> TLTextToolController::textTool() const { return std::dynamic_pointer_cast<TavTextTool>(tool()); }

void TLTextToolController::viewDidLoad()
{
    const auto self = std::static_pointer_cast<TLTextToolController>(shared_from_this());
    auto* buttons = new QHBoxLayout(view());
    buttons->setContentsMargins(8, 4, 8, 4);
    const std::weak_ptr<TLTextToolController> weakSelf = self;
    const auto addButton = [&](const char* title, void (TLTextToolController::*action)()) {
        auto* button = new TLButton(view());
        button->setText(QCoreApplication::translate("TLTextToolController", title));
        QObject::connect(button, &QAbstractButton::clicked, [weakSelf, action] {
            if (const auto bar = weakSelf.lock()) ((*bar).*action)();
        });
        buttons->addWidget(button);
        return button;
    };
    m_cancelButton = addButton("Cancel", &TLTextToolController::cancel);
    m_doneButton = addButton("Done", &TLTextToolController::done);
    buttons->addStretch();
    enableButtons(m_textView != nullptr);
    m_observers = {
        TavObserver::observeNotificationTargetSelector(TavTextTool::TavTextToolBeginEditingRequest, self,
                                                       &TLTextToolController::beginEditingRequest),
        TavObserver::observeNotificationTargetSelector(TavImageSessions::TavTextToolEndEditingRequest, self,
                                                       &TLTextToolController::endEditingRequest),
        TavObserver::observeNotificationTargetSelector(TavTextTool::TavTextToolTextWidthChanged, self,
                                                       &TLTextToolController::textBoxChanged),
        TavObserver::observeNotificationTargetSelector(TavTextTool::TavTextToolTextOriginChanged, self,
                                                       &TLTextToolController::textBoxChanged),
        TavObserver::observeNotificationTargetSelector(TavTextTool::TavTextToolStringChanged, self, &TLTextToolController::stringChanged),
    };
}

void TLTextToolController::cleanup()
{
    removeEditor();
    m_observers.clear();
    TLToolOptions2Controller::cleanup();
}

void TLTextToolController::enableButtons(bool editing)
{
    if (m_doneButton) m_doneButton->setEnabled(editing);
    if (m_cancelButton) m_cancelButton->setEnabled(editing);
}

void TLTextToolController::done()
{
    if (const auto tool = textTool()) tool->done();
}

void TLTextToolController::cancel()
{
    if (const auto tool = textTool()) tool->cancel();
}

// ---------------------------------------------------------------------------------------------
// The tool's requests

void TLTextToolController::beginEditingRequest(const TavNotification& notification)
{
    const auto tool = textTool();
    const auto layer = activeTextLayer();
    const auto canvas = TavDocumentControllerInterface::currentActiveCanvas();
    QWidget* canvasView = canvas ? activeCanvasView(*canvas) : nullptr;
    if (!tool || !layer || !canvasView) return;
    removeEditor();
    const QVariantMap request = notification.objectDictionary();

    const TavAttributedString string = layer->attributedString().value_or(TavAttributedString());
    layer->setTypingString(string);
    layer->setTypingTextOffset(TavPoint());
    layer->setTypingTextWidth(layer->textWidth());
    m_textBoxOrigin = layer->textViewPreciseBoundsInDocumentSpaceForStringRendering(string, false).origin;

    m_textView = new TLTextView(canvasView);
    m_textView->setAttributedString(string);
    m_textView->setResolution(float(layer->resolution()));
    m_textView->setTextDelegate(std::static_pointer_cast<TLTextToolController>(shared_from_this()));
    m_textView->show();
    m_textView->raise();
    m_textView->setFocus(Qt::OtherFocusReason);
    placeEditor();
    if (request.value(QStringLiteral("justAdded")).toBool())
        m_textView->selectAll();
    else
        m_textView->setSelectedRange({layer->glyphIndexForLocation(request.value(QStringLiteral("location")).value<TavPoint>()), 0});
    tool->updateTypingUndoRange(m_textView->selectedRange());
    tool->startTempUndoManager();
    enableButtons(true);
}

void TLTextToolController::endEditingRequest(const TavNotification&)
{
    if (const auto tool = textTool()) tool->endTempUndoManager();
    removeEditor();
}

void TLTextToolController::removeEditor()
{
    enableButtons(false);
    if (!m_textView) return;
    TLTextView* editor = m_textView;
    m_textView = nullptr;
    QWidget* canvasView = editor->parentWidget();
    const bool hadFocus = editor->hasFocus();
    editor->hide();
    if (hadFocus && canvasView) canvasView->setFocus(Qt::OtherFocusReason);
    // The editor may be the one calling (Escape): it goes once its event is over.
    editor->setTextDelegate(nullptr);
    editor->deleteLater();
}

void TLTextToolController::textBoxChanged(const TavNotification&) { placeEditor(); }

void TLTextToolController::stringChanged(const TavNotification& notification)
{
    const auto layer = activeTextLayer();
    if (!layer || !m_textView) return;
    const QVariantMap change = notification.objectDictionary();
    const auto string = change.value(QStringLiteral("string")).value<TavAttributedString>();
    layer->setTypingString(string);
    m_textView->setAttributedString(string);
    m_textView->setSelectedRange(change.value(QStringLiteral("range")).value<TavTextRange>());
    placeEditor();
}

void TLTextToolController::placeEditor()
{
    const auto tool = textTool();
    const auto layer = activeTextLayer();
    const auto canvas = TavDocumentControllerInterface::currentActiveCanvas();
    if (!tool || !layer || !canvas || !m_textView || !m_textView->parentWidget()) return;
    const double perPoint = pixelsPerPoint(*layer);
    const double width = layer->typingTextWidth();
    m_textView->setTextContainerWidth(width / perPoint);
    const TavSize points = m_textView->usedSizeInPoints();
    const TavPoint offset = layer->typingTextOffset();
    const TavRect inDocument(m_textBoxOrigin.x + offset.x, m_textBoxOrigin.y + offset.y, width > 0 ? width : points.width * perPoint,
                             points.height * perPoint);
    const TavRect inView = canvas->convertRectFromDocumentSpace(inDocument);
    const QTransform toScreen = canvas->documentSpaceToScreenSpaceTransform();
    const double unit = std::hypot(toScreen.m11(), toScreen.m21()) * perPoint;
    // View space grows upwards from the canvas view's bottom edge; the widget's frame downwards.
    const double height = m_textView->parentWidget()->height();
    const QRect frame = QRectF(inView.minX(), height - inView.maxY(), inView.width(), inView.height()).toAlignedRect();
    m_textView->updateFrameAndUnitScale(frame, TavSize(unit, unit));
    tool->setTextViewFrameInScreenSpace(inView);
}

// ---------------------------------------------------------------------------------------------
// The editor's changes

void TLTextToolController::textDidChange(const TavAttributedString& string)
{
    const auto tool = textTool();
    const auto layer = activeTextLayer();
    if (!tool || !layer || !m_textView) return;
    tool->addTypingUndoStepWithUndoRange(m_textView->selectedRange());
    layer->setTypingString(string);
    placeEditor();
}

void TLTextToolController::textSelectionDidChange(TavTextRange range)
{
    const auto tool = textTool();
    if (!tool) return;
    tool->updateTypingUndoRange(range);
    if (!m_textView) return;
    // The style shown follows what the next typed text takes, or the selected runs.
    if (range.isEmpty())
        tool->updatePropertiesWithAttributes(m_textView->typingAttributes());
    else
        tool->updatePropertiesWithStringInRange(m_textView->attributedString(), range);
}

void TLTextToolController::textEditCancel() { cancel(); }
