/*
 * Runs the option bar of a text tool together with the editor laid over the canvas. A changed tool
 * property reaches presetItemChanged, which restyles the editor's selection or, with no editor
 * open, the selected layers. Notifications open, move and close the editor, while the editor's own
 * reports update the typing layer, the undo steps and the style shown on the bar. The flags
 * m_updatingSelection and m_textSelectionDidChangeFunction keep these two directions from feeding
 * each other. Placement rests on two remembered top-left corners, one in document space and one in
 * view space.
 */
#include "ui/dock/TLTextToolController.h"

#include "engine/canvas/TavCanvas.h"
#include "engine/canvasview/TLCanvasView.h"
#include "engine/gpu/TavDocumentControllerInterface.h"
#include "engine/image/TavImage3.h"
#include "engine/image/layers/TavImageLayers.h"
#include "engine/image/sessions/TavImageSessions.h"
#include "engine/properties/TavObserver.h"
#include "engine/properties/TavProperties.h"
#include "engine/text/TavFontManager.h"
#include "engine/text/TavTextLayer.h"
#include "engine/text/TavTextLayout.h"
#include "engine/tools/TavTextTool.h"
#include "engine/values/TavColorPresetItem.h"
#include "engine/text/TavTextColor.h"
#include "platform/TavNotification.h"
#include "ui/controls/TLButton.h"
#include "ui/controls/TLColorButton.h"
#include "ui/controls/TLTextField.h"
#include "ui/controls/TLTextView.h"
#include "ui/controls/TLViewRegistry.h"
#include "ui/dock/TLFontFamiliesPopUpButton.h"
#include "ui/dock/TLFontStyleSegmentControl.h"
#include "ui/dock/TLFontTypeFacePopUpButton.h"
#include "ui/dock/TLLayoutRegistry.h"
#include "ui/dock/TLTextMoreViewPopoverController.h"
#include "ui/dock/TLToolOptionsRegistry.h"
#include "util/TavColorAdditions.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QScopedValueRollback>

#include <cmath>

namespace {

const bool kTextToolBarRegistered = TLToolOptionsRegistry::registerClassName<TLTextToolController>(QStringLiteral("TLTextToolController"));

QString barText(const char* text) { return QCoreApplication::translate("TLTextToolController", text); }

// Null when there is no active image, or when its typing layer is missing or is not a
// TavTextLayer, so callers need to test just one pointer.
std::shared_ptr<TavTextLayer> activeTypingLayer()
{
    const auto image = TavDocumentControllerInterface::currentActiveImage();
    return image ? std::dynamic_pointer_cast<TavTextLayer>(image->layers().textTypeActiveLayer()) : nullptr;
}

bool activeImageTyping()
{
    const auto image = TavDocumentControllerInterface::currentActiveImage();
    return image && image->isTyping();
}

// The canvas view of the active document: the canvas's view, or the parent of its display view.
QWidget* activeTextCanvasView(const TavCanvas& canvas)
{
    // A view that matches neither case is returned as it is, and a null view stays null.
    QWidget* view = canvas.canvasView();
    if (!view || dynamic_cast<TLCanvasView*>(view)) return view;
    return dynamic_cast<TLCanvasView*>(view->parentWidget()) ? view->parentWidget() : view;
}

// Text is laid out in points: one point is resolution / 72 document pixels.
double textPixelsPerPoint(const TavTextLayer& layer) { return double(layer.resolution()) / 72.0; }

// The smallest rectangle of whole points holding the rectangle.
TavRect integralViewRect(const TavRect& rect)
{
    // The far edges are rounded, not the size. From 10.7 with a width of 5.5 the right edge is
    // 16.2, so the result runs from 10 to 17; rounding the width alone to 6 would end at 16 and
    // cut the text.
    const double left = std::floor(rect.minX());
    const double bottom = std::floor(rect.minY());
    return TavRect(left, bottom, std::ceil(rect.maxX()) - left, std::ceil(rect.maxY()) - bottom);
}

// The editor's frame in its parent's widget space (y down) for a rectangle of the view space.
QRect editorWidgetFrame(const TavRect& inView, const QWidget& canvasView)
{
    // The view space has y going up, so the widget's top is measured from maxY. In a canvas view
    // 600 high, a rectangle from y 100 to 150 gets its top at 450.
    return QRectF(inView.minX(), canvasView.height() - inView.maxY(), inView.width(), inView.height()).toAlignedRect();
}

// Sets one typing attribute; a null value (kerning 0) removes it.
void setTypingAttribute(TLTextView& editor, const QVariant& value, const QString& name)
{
    if (value.isValid()) {
        editor.updateValueForTypingAttribute(value, name);
        return;
    }
    // Removal works on a copy of the whole attribute map, which then replaces the editor's map;
    // the other attributes stay as they were.
    QVariantMap attributes = editor.typingAttributes();
    attributes.remove(name);
    editor.setTypingAttributes(attributes);
}

TavFont typingFont(const TLTextView& editor, TavTextTool& tool)
{
    const QVariant font = editor.typingAttributes().value(TavAttributedString::fontAttributeName);
    // The typing attributes may hold no font. The type check keeps an absent or foreign value from
    // becoming a default-made font, and the font from the tool's properties is used instead.
    return font.metaType() == QMetaType::fromType<TavFont>() ? font.value<TavFont>() : tool.fontFromProperties();
}

}  // namespace

TLTextToolController::~TLTextToolController()
{
    removeTextView();
    // The popover was given this controller as its delegate and is deleted later than the
    // controller, so the link is cut first.
    if (m_textMorePopover) {
        m_textMorePopover->setDelegate(nullptr);
        m_textMorePopover->deleteLater();
    }
}

// Null when the bar's tool is of another kind, so callers test the result before using it.
std::shared_ptr<TavTextTool> TLTextToolController::textTool() const { return std::dynamic_pointer_cast<TavTextTool>(tool()); }

// ---------------------------------------------------------------------------------------------
// The layout "TLTextTool"

const bool TLTextToolController::kLayoutRegistered =
    TLLayoutRegistry<TLToolOptions2Controller>::registerLayoutName(QStringLiteral("TLTextTool"), &TLTextToolController::buildLayout);

QWidget* TLTextToolController::buildLayout(TLToolOptions2Controller& owner)
{
    // The registry is typed on the base controller, so this cast holds as long as the layout
    // "TLTextTool" is built for a TLTextToolController and no other bar.
    auto& bar = static_cast<TLTextToolController&>(owner);
    // The button handlers hold the bar weakly, because a strong pointer inside its own buttons
    // could keep the bar alive. shared_from_this needs a shared_ptr that already owns the bar, so
    // the layout can't be built from the constructor.
    const std::weak_ptr<TLTextToolController> weakBar = std::static_pointer_cast<TLTextToolController>(bar.shared_from_this());
    auto* view = new QWidget;
    auto* row = new QHBoxLayout(view);
    row->setContentsMargins(8, 4, 8, 4);
    row->setSpacing(8);
    const auto fixed = [row](QWidget* control, int width, int height) {
        control->setFixedSize(width, height);
        row->addWidget(control);
    };

    auto* family = new TLFontFamiliesPopUpButton(view, TLControlSize::Small);
    family->setPropertyName(TavTextTool::kFontFamilyKey);
    family->setToolTip(barText("Font Family"));
    fixed(family, 160, 24);
    bar.m_fontFamilesButton = family;
    auto* typeface = new TLFontTypeFacePopUpButton(view, TLControlSize::Small);
    typeface->setPropertyName(TavTextTool::kFontTypefaceKey);
    typeface->setToolTip(barText("Typeface"));
    fixed(typeface, 110, 24);
    bar.m_fontTypeFaceButton = typeface;
    auto* size = new TLTextField(view, TLControlSize::Small);
    size->setPropertyName(TavTextTool::kFontSizeKey);
    fixed(size, 80, 22);
    bar.m_fontSizeButton = size;
    auto* color = TLViewRegistry::createRequiredWithClassNameFrame<TLColorButton>(QStringLiteral("TLColorButton"), {0, 0, 28, 24}, view);
    color->setPropertyName(QStringLiteral("color"));
    color->setFlat(true);
    fixed(color, 28, 24);
    bar.m_fontColorButton = color;
    // This control gets no property name here: configure ties it to two properties at once,
    // underline and typeface.
    auto* style = new TLFontStyleSegmentControl(view, TLControlSize::Small);
    fixed(style, 90, 24);
    style->updateSegmentWidths();
    bar.m_fontStyleSegmentButton = style;
    auto* alignment = new TLPopUpButton2(view, TLControlSize::Small);
    alignment->setPropertyName(TavTextTool::kTextAlignmentKey);
    fixed(alignment, 96, 24);

    const auto addButton = [&](const char* title, std::function<void(TLTextToolController&, QWidget*)> action) {
        auto* button = new TLButton(view);
        button->setText(barText(title));
        QObject::connect(button, &QAbstractButton::clicked, [weakBar, action, button] {
            if (const auto self = weakBar.lock()) action(*self, button);
        });
        fixed(button, 72, 22);
        return button;
    };
    bar.m_moreButton = addButton("More", [](TLTextToolController& self, QWidget* sender) { self.moreClicked(sender); });
    row->addStretch();
    bar.m_cancelButton = addButton("Cancel", [](TLTextToolController& self, QWidget*) { self.cancelClicked(); });
    bar.m_doneButton = addButton("Done", [](TLTextToolController& self, QWidget*) { self.doneClicked(); });
    return view;
}

// ---------------------------------------------------------------------------------------------
// Set-up and teardown

void TLTextToolController::viewDidLoad()
{
    const auto self = std::static_pointer_cast<TLTextToolController>(shared_from_this());
    // Assigning the list replaces the one held before, so loading the view again does not pile up
    // a second set. cleanup empties it.
    m_observers = {
        TavObserver::observeNotificationTargetSelector(TavTextTool::TavTextToolBeginEditingRequest, self, &TLTextToolController::beginEditingText),
        TavObserver::observeNotificationTargetSelector(TavImageSessions::TavTextToolEndEditingRequest, self, &TLTextToolController::endEditingText),
        TavObserver::observeNotificationTargetSelector(TavTextTool::TavTextToolTextWidthChanged, self, &TLTextToolController::textWidthChanged),
        TavObserver::observeNotificationTargetSelector(TavTextTool::TavTextToolTextOriginChanged, self, &TLTextToolController::textOriginChanged),
        TavObserver::observeNotificationTargetSelector(TavCanvas::TavCanvasTransformDidChange, self, &TLTextToolController::canvasTransformChanged),
        TavObserver::observeNotificationTargetSelector(TavTextTool::TavTextToolStringChanged, self, &TLTextToolController::textStringChanged),
    };
    updateButtons();
}

void TLTextToolController::configure()
{
    TLToolOptions2Controller::configure();
    const auto tool = textTool();
    // The base class has done its part by now; without a text tool the font controls are left
    // unbound.
    if (!tool) return;
    if (m_fontStyleSegmentButton)
        m_fontStyleSegmentButton->configureWithUnderlinePropertyNameTypefaceObjectNameProperties(TavTextTool::kFontUnderlineKey,
                                                                                                 TavTextTool::kFontTypefaceKey, tool->properties());
    updateFontTypefaceButton();
    updateFontFamilyButton();
    updateFontStyleButton();
    if (m_fontFamilesButton) m_fontFamilesButton->setLineBreakMode(Qt::ElideMiddle);
    if (m_fontTypeFaceButton) m_fontTypeFaceButton->setLineBreakMode(Qt::ElideMiddle);
}

void TLTextToolController::cleanup()
{
    // The editor goes while the bar still has its tool, because removeTextView needs the tool to
    // end its temporary undo manager. The base class's cleanup therefore comes last.
    removeTextView();
    if (m_textMorePopover) m_textMorePopover->performClose();
    m_observers.clear();
    TLToolOptions2Controller::cleanup();
}

void TLTextToolController::updateButtons()
{
    // The two buttons follow the image's typing state, not the presence of an editor. They are
    // null until the layout has been built, hence the tests.
    const bool typing = activeImageTyping();
    if (m_doneButton) m_doneButton->setEnabled(typing);
    if (m_cancelButton) m_cancelButton->setEnabled(typing);
}

void TLTextToolController::doneClicked()
{
    // This only asks the tool to finish. The editor is removed in endEditingText, when the request
    // to end arrives, and cancelling takes the same way.
    if (const auto tool = textTool()) tool->done();
}

void TLTextToolController::cancelClicked()
{
    if (const auto tool = textTool()) tool->cancel();
}

void TLTextToolController::moreClicked(QWidget* sender)
{
    // While a popover is up, another press is ignored. popoverDidClose clears the pointer, which
    // makes the button work again.
    if (!sender || m_textMorePopover) return;
    createTextMorePopover(sender);
    m_textMorePopover->showRelativeToRectOfViewPreferredEdge(sender->rect(), sender, TLPlatformPopover::Edge::Bottom);
}

void TLTextToolController::createTextMorePopover(QWidget* sender)
{
    m_textMoreController = std::make_unique<TLTextMoreViewPopoverController>(tool());
    auto* popover = new TLPlatformPopover(sender);
    popover->setContentView(m_textMoreController->view());
    popover->setBackgroundColor(color::qColor(color::tavloraDarkestGrayColor()));
    popover->setBehavior(TLPlatformPopover::Behavior::Transient);
    popover->setDelegate(this);
    m_textMorePopover = popover;
}

void TLTextToolController::popoverDidClose(TLPlatformPopover* popover)
{
    // A report from a popover that is no longer the current one must not tear down the current
    // one's content.
    if (popover != m_textMorePopover) return;
    popover->setDelegate(nullptr);
    // The popover may be the one calling: it goes once its event is over, its content with it.
    popover->deleteLater();
    m_textMorePopover = nullptr;
    // The content controller deletes its view only if the view has no parent, so a view held by
    // the popover lasts until the popover's own deferred deletion.
    m_textMoreController.reset();
}

// ---------------------------------------------------------------------------------------------
// Font controls

void TLTextToolController::updateFontFamilyButton()
{
    if (m_fontFamilesButton) m_fontFamilesButton->updateSelectedItem();
}

void TLTextToolController::updateFontTypefaceButton()
{
    const auto tool = textTool();
    if (!m_fontTypeFaceButton || !tool) return;
    // The typefaces on offer depend on the family, so the list is refilled before the current
    // entry is selected in it.
    m_fontTypeFaceButton->updateFromFontFamily(tool->fontFamily());
    m_fontTypeFaceButton->updateSelectedItem();
}

void TLTextToolController::updateFontStyleButton()
{
    const auto tool = textTool();
    if (!m_fontStyleSegmentButton || !tool) return;
    m_fontStyleSegmentButton->updateFromFontFamily(tool->fontFamily());
    m_fontStyleSegmentButton->updateSelectedItems();
}

// ---------------------------------------------------------------------------------------------
// Property changes

void TLTextToolController::presetItemChanged(const TavNotification& notification)
{
    // The base class sees the change first, whatever the checks below decide.
    TLToolOptions2Controller::presetItemChanged(notification);
    const auto tool = textTool();
    if (!tool) return;
    const auto image = TavDocumentControllerInterface::currentActiveImage();
    // While typing is being ended, changes no longer reach the text or the font controls.
    if (image && image->sessions().isTypingEnding()) return;
    const QVariantMap change = notification.objectDictionary();
    const auto item = change.value(QStringLiteral("presetItem")).value<std::shared_ptr<TavPresetItem>>();
    // The colour is a preset item of its own, so a change inside it arrives with that item instead
    // of the tool, and its key does not matter.
    if (item && item == tool->colorItem()) {
        updateColorInSelectedText();
        return;
    }
    if (item != tool) return;
    using Step = void (TLTextToolController::*)();
    // The steps of a key run in the order listed, with the bar's controls brought up to date
    // before the text. A new family touches three controls, since the typefaces and the style
    // toggles depend on it, while a new size touches the text alone. A key that is not in the
    // table has no effect here.
    static const std::vector<std::pair<QString, std::vector<Step>>> kReactions = {
        {QStringLiteral("color"), {&TLTextToolController::updateColorInSelectedText}},
        {TavTextTool::kFontFamilyKey,
         {&TLTextToolController::updateFontFamilyButton, &TLTextToolController::updateFontTypefaceButton, &TLTextToolController::updateFontStyleButton,
          &TLTextToolController::updateFontInSelectedText}},
        {TavTextTool::kFontTypefaceKey,
         {&TLTextToolController::updateFontTypefaceButton, &TLTextToolController::updateFontStyleButton, &TLTextToolController::updateFontInSelectedText}},
        {TavTextTool::kFontSizeKey, {&TLTextToolController::updateFontSizeInSelectedText}},
        {TavTextTool::kFontUnderlineKey, {&TLTextToolController::updateFontStyleButton, &TLTextToolController::updateFontUnderlineInSelectedText}},
        {TavTextTool::kTextAlignmentKey, {&TLTextToolController::updateTextAlignmentInSelectedText}},
        {TavTextTool::kFontStrikethroughKey, {&TLTextToolController::updateFontStrikethroughInSelectedText}},
        {TavTextTool::kTextLineHeightKey, {&TLTextToolController::updateTextLineHeightInSelectedText}},
        {TavTextTool::kTextKerningKey, {&TLTextToolController::updateTextKerningInSelectedText}},
        {TavTextTool::kTextSuperscriptKey, {&TLTextToolController::updateTextSuperscriptInSelectedText}},
    };
    const QString key = change.value(QStringLiteral("key")).toString();
    for (const auto& [reactionKey, steps] : kReactions) {
        if (reactionKey != key) continue;
        for (const Step step : steps) (this->*step)();
        return;
    }
}

// ---------------------------------------------------------------------------------------------
// Style changes

bool TLTextToolController::styleGoesToLayers() const { return !m_textView || m_textSelectionDidChangeFunction; }

// Replaces the editor's whole text and then reports it the way typing would, so that the undo
// step, the layer's string and the frame all follow. Callers must have an editor open and hold
// m_updatingSelection, otherwise the change of selection made here would be taken for the user's
// and read back into the properties.
void TLTextToolController::replaceEditorTextKeepingSelection(const TavAttributedString& string)
{
    // The selection is back before the step is recorded: the step's range is the selection after
    // the change.
    const TavTextRange selection = m_textView->selectedRange();
    m_textView->setAttributedString(string);
    m_textView->setSelectedRange(selection);
    textDidChange(string);
}

// Applies one attribute at one of three places: the selected layers, the characters selected in
// the editor, or the text typed next.
void TLTextToolController::updateSelectedTextWithAttributeObject(const QString& attributeName, const QVariant& value)
{
    const auto tool = textTool();
    if (!tool) return;
    // This is also the way taken while textSelectionDidChange copies the selection's style into
    // the properties. The changes this causes come back through presetItemChanged and must not be
    // written over the text they were read from.
    if (styleGoesToLayers()) {
        tool->updateAttributeInSelectedLayers(attributeName);
        return;
    }
    // textSelectionDidChange ignores reports while this is set, and the earlier value returns at
    // the end of the scope.
    const QScopedValueRollback<bool> updating(m_updatingSelection, true);
    const TavTextRange range = m_textView->selectedRange();
    // A caret has no characters to restyle, so the value waits in the typing attributes. That adds
    // no undo step and leaves the layer's string alone.
    if (range.isEmpty())
        setTypingAttribute(*m_textView, value, attributeName);
    else
        replaceEditorTextKeepingSelection(m_textView->attributedString().stringWithValueForAttributeInRange(value, attributeName, range));
}

void TLTextToolController::updateColorInSelectedText()
{
    const auto tool = textTool();
    const auto color = tool ? std::dynamic_pointer_cast<TavColorPresetItem>(tool->colorItem()) : nullptr;
    // A colour item of another type, or none at all, leaves the text as it is.
    if (!color) return;
    updateSelectedTextWithAttributeObject(TavAttributedString::foregroundColorAttributeName, QVariant::fromValue(TavTextColor{color->color(), {}}));
}

void TLTextToolController::updateFontUnderlineInSelectedText()
{
    // An integer 0 is still a valid value, so at a caret "off" is stored as 0 and the attribute is
    // not removed.
    if (const auto tool = textTool())
        updateSelectedTextWithAttributeObject(TavAttributedString::underlineStyleAttributeName, tool->properties()->integerForKey(TavTextTool::kFontUnderlineKey));
}

void TLTextToolController::updateFontStrikethroughInSelectedText()
{
    if (const auto tool = textTool())
        updateSelectedTextWithAttributeObject(TavAttributedString::strikethroughStyleAttributeName,
                                              tool->properties()->integerForKey(TavTextTool::kFontStrikethroughKey));
}

void TLTextToolController::updateTextSuperscriptInSelectedText()
{
    if (const auto tool = textTool())
        updateSelectedTextWithAttributeObject(TavAttributedString::superscriptAttributeName, tool->properties()->integerForKey(TavTextTool::kTextSuperscriptKey));
}

// Changes the face and leaves the size alone. With a caret whose typing font is 24 points, the new
// font takes its name from the properties but keeps 24, even if the size property says otherwise.
void TLTextToolController::updateFontInSelectedText()
{
    const auto tool = textTool();
    if (!tool) return;
    if (styleGoesToLayers()) {
        tool->updateAttributeInSelectedLayers(TavAttributedString::fontAttributeName);
        return;
    }
    const QScopedValueRollback<bool> updating(m_updatingSelection, true);
    const TavFont font = tool->fontFromProperties();
    const TavTextRange range = m_textView->selectedRange();
    // Changing the font at a caret reads the current typing font first, because name and size
    // travel in one value and setting one would lose the other.
    if (range.isEmpty())
        m_textView->updateValueForTypingAttribute(QVariant::fromValue(TavFont{font.postscriptName, typingFont(*m_textView, *tool).pointSize}),
                                                  TavAttributedString::fontAttributeName);
    else
        replaceEditorTextKeepingSelection(m_textView->attributedString().stringWithFontKeepingFontSizeInRange(font, range));
}

void TLTextToolController::updateFontSizeInSelectedText()
{
    const auto tool = textTool();
    if (!tool) return;
    if (styleGoesToLayers()) {
        // Layers get a name of its own for the size, which tells this change apart from a change
        // of face, sent as fontAttributeName.
        tool->updateAttributeInSelectedLayers(TavTextTool::kFontSizeAttributeName);
        return;
    }
    // Text is sized in whole points; 0 is the marker of mixed sizes, no size to set.
    const int size = tool->properties()->integerForKey(TavTextTool::kFontSizeKey);
    if (size < 1) return;
    const QScopedValueRollback<bool> updating(m_updatingSelection, true);
    const TavTextRange range = m_textView->selectedRange();
    // The mirror of the face change: at a caret with a 12-point typing font, a size of 18 keeps
    // the font's name and sets 18.
    if (range.isEmpty())
        m_textView->updateValueForTypingAttribute(QVariant::fromValue(TavFont{typingFont(*m_textView, *tool).postscriptName, double(size)}),
                                                  TavAttributedString::fontAttributeName);
    else
        replaceEditorTextKeepingSelection(m_textView->attributedString().stringWithFontSizeInRange(float(size), range));
}

// The shared path of alignment, line height and kerning, which apply to whole lines and not just
// to the selected characters. The rewrite is used on the editor's text and, with a caret, on a
// one-character string as well, so it must work for whatever string and range it is given.
void TLTextToolController::updateWholeLinesWithAttribute(const QString& layerAttributeName, const QString& typingAttributeName, const Rewrite& rewrite)
{
    const auto tool = textTool();
    if (!tool) return;
    if (styleGoesToLayers()) {
        tool->updateAttributeInSelectedLayers(layerAttributeName);
        return;
    }
    const QScopedValueRollback<bool> updating(m_updatingSelection, true);
    const TavTextRange selection = m_textView->selectedRange();
    // With a caret inside a line the selection is empty but this range is not, so the line changes
    // although nothing is selected.
    const TavTextRange lines = m_textView->layoutManager().wholeLinesRangeFromRange(selection);
    // Read before the text is replaced, so that what is put back below is what the user had,
    // whatever the replacement does to the typing attributes.
    const QVariantMap typing = m_textView->typingAttributes();
    if (!lines.isEmpty()) replaceEditorTextKeepingSelection(rewrite(m_textView->attributedString(), lines));
    if (!selection.isEmpty()) return;
    // With a caret the next typed characters keep the typing attributes the user set, with the
    // line's new value (which an empty line has only there).
    m_textView->setTypingAttributes(typing);
    // Rewriting a single space that carries the typing attributes yields the value to set.
    // Alignment and line height share one paragraph style, so the new style starts from the one
    // that holds the other setting. If the rewrite leaves no attribute, the invalid value makes
    // setTypingAttribute remove it.
    const TavAttributedString probe(QStringLiteral(" "), typing);
    setTypingAttribute(*m_textView, rewrite(probe, {0, 1}).attributeAtIndex(typingAttributeName, 0), typingAttributeName);
}

void TLTextToolController::updateTextAlignmentInSelectedText()
{
    const auto tool = textTool();
    if (!tool) return;
    // The property holds the program's own alignment number, which has to be converted before it
    // goes into a paragraph style.
    const int alignment = TavFontManager::tavTextAlignmentToSystemTextAlignment(tool->properties()->integerForKey(TavTextTool::kTextAlignmentKey));
    // Two names are needed because layers are told about the alignment alone, while in the text it
    // is part of the paragraph style.
    updateWholeLinesWithAttribute(TavTextTool::kTextAlignmentAttributeName, TavAttributedString::paragraphStyleAttributeName,
                                  [alignment](const TavAttributedString& string, TavTextRange range) {
                                      return string.stringWithTextAlignmentInRange(alignment, range);
                                  });
}

void TLTextToolController::updateTextLineHeightInSelectedText()
{
    const auto tool = textTool();
    if (!tool) return;
    // Read once and captured by value, so the lines and the typing attributes get the same number.
    const float multiple = tool->properties()->floatForKey(TavTextTool::kTextLineHeightKey);
    updateWholeLinesWithAttribute(TavTextTool::kLineHeightMultipleAttributeName, TavAttributedString::paragraphStyleAttributeName,
                                  [multiple](const TavAttributedString& string, TavTextRange range) {
                                      return string.stringWithLineHeightInRange(multiple, range);
                                  });
}

void TLTextToolController::updateTextKerningInSelectedText()
{
    const auto tool = textTool();
    if (!tool) return;
    const float kerning = tool->properties()->floatForKey(TavTextTool::kTextKerningKey);
    // Kerning is an attribute by itself, so the layers and the text use the same name for it.
    updateWholeLinesWithAttribute(TavAttributedString::kernAttributeName, TavAttributedString::kernAttributeName,
                                  [kerning](const TavAttributedString& string, TavTextRange range) {
                                      return string.stringWithKerningInRange(kerning, range);
                                  });
}

// ---------------------------------------------------------------------------------------------
// The tool's requests

void TLTextToolController::beginEditingText(const TavNotification& notification)
{
    const auto tool = textTool();
    const auto layer = activeTypingLayer();
    const auto canvas = TavDocumentControllerInterface::currentActiveCanvas();
    QWidget* canvasView = canvas ? activeTextCanvasView(*canvas) : nullptr;
    updateButtons();
    // An editor still open is closed before the checks, so a request that fails them leaves no
    // editor behind. It also makes m_textView null, which the measuring below relies on.
    removeTextView();
    if (!tool || !layer || !canvasView) return;
    const QVariantMap request = notification.objectDictionary();

    const TavAttributedString string = layer->attributedString().value_or(TavAttributedString());
    // The typing values start from the layer's own text and width with no offset; the placement
    // code reads its width and offset from them.
    layer->setTypingString(string);
    layer->setTypingTextWidth(layer->textWidth());
    layer->setTypingTextOffset(TavPoint());
    // Taken before the new editor exists, so the layer's own text is measured. Later typing
    // offsets are added to this corner.
    m_textViewTopLeftInDocumentSpace = textViewFrameInDocumentSpaceForTextLayer(layer).origin;

    m_textView = new TLTextView(canvasView);
    // A provisional frame: the text is set on the next line, so the size measured here is not yet
    // that of the string. The placement call further down sets the real one.
    m_textView->setGeometry(editorWidgetFrame(textViewFrameForTextLayerTypingOffset(layer, TavPoint()), *canvasView));
    m_textView->setAttributedString(string);
    m_textView->setTextDelegate(std::static_pointer_cast<TLTextToolController>(shared_from_this()));
    m_textView->show();
    m_textView->raise();
    m_textView->setFocus(Qt::OtherFocusReason);
    // The first placement is worked out from the document, and its top-left corner is then
    // remembered. Later updates keep that corner, so the editor grows downwards as lines are
    // added.
    updateTextViewFrameSavingTopLeft(false);
    const TavRect placed = tool->textViewFrameInScreenSpace();
    // With y going up, the top edge is maxY.
    m_textViewTopLeftInViewSpace = TavPoint(placed.minX(), placed.maxY());

    // A text just added is selected whole, so typing replaces it. An existing one gets a caret at
    // the glyph nearest to hand for the requested location.
    if (request.value(QStringLiteral("justAdded")).toBool())
        m_textView->selectAll();
    else
        m_textView->setSelectedRange({layer->glyphIndexForLocation(request.value(QStringLiteral("location")).value<TavPoint>()), 0});
    // The tool learns the starting selection before its temporary undo manager starts.
    // removeTextView ends that manager, so starting it belongs together with an open editor.
    updateUndoSelectedText();
    tool->startTempUndoManager();
}

void TLTextToolController::endEditingText(const TavNotification&)
{
    removeTextView();
    updateButtons();
}

void TLTextToolController::removeTextView()
{
    // Without an editor nothing happens, so teardown, cleanup and both requests can call this in
    // whatever order they come.
    if (!m_textView) return;
    if (const auto tool = textTool()) tool->endTempUndoManager();
    TLTextView* editor = m_textView;
    // The member is cleared before the widget is hidden and the focus moves, since both can cause
    // reports from the editor. Handlers that test m_textView then return early.
    m_textView = nullptr;
    QWidget* canvasView = editor->parentWidget();
    // Asked before hiding, because a hidden widget loses the focus. The canvas gets the focus only
    // if the editor had it, so focus the user moved elsewhere stays there.
    const bool hadFocus = editor->hasFocus();
    editor->hide();
    if (hadFocus && canvasView) canvasView->setFocus(Qt::OtherFocusReason);
    // The editor may be the one calling (Escape): it goes once its event is over.
    editor->setTextDelegate(nullptr);
    editor->deleteLater();
}

// The new width is read from the layer's typing state, so the content of the notification is not
// needed.
void TLTextToolController::textWidthChanged(const TavNotification&) { updateTextViewFrameSavingTopLeft(true); }

void TLTextToolController::textOriginChanged(const TavNotification&) { updateTextViewFrameSavingTopLeft(true); }

// Places the editor twice. The first pass ignores the typing offset and derives the corner from
// the document under the new transform; the second adds the offset to that corner. Without the
// first pass the editor would stay at the corner of the old zoom or scroll position.
void TLTextToolController::canvasTransformChanged(const TavNotification&)
{
    if (!m_textView) return;
    updateTextViewFrameSavingTopLeft(false);
    if (const auto tool = textTool()) {
        const TavRect placed = tool->textViewFrameInScreenSpace();
        m_textViewTopLeftInViewSpace = TavPoint(placed.minX(), placed.maxY());
    }
    updateTextViewFrameSavingTopLeft(true);
}

void TLTextToolController::textStringChanged(const TavNotification& notification)
{
    const auto layer = activeTypingLayer();
    if (!layer || !m_textView) return;
    const QVariantMap change = notification.objectDictionary();
    const auto string = change.value(QStringLiteral("string")).value<TavAttributedString>();
    // Here the string comes from outside the editor, so it goes to both the layer and the editor
    // and, unlike in textDidChange, adds no undo step.
    layer->setTypingString(string);
    m_textView->setAttributedString(string);
    // The range counts positions in the new string, so it can be set only after the text.
    m_textView->setSelectedRange(change.value(QStringLiteral("range")).value<TavTextRange>());
    updateTextViewFrameSavingTopLeft(true);
}

// ---------------------------------------------------------------------------------------------
// The editor's reports

void TLTextToolController::textDidChange(const TavAttributedString& string)
{
    const auto tool = textTool();
    const auto layer = activeTypingLayer();
    if (!tool || !layer || !m_textView) return;
    // The step is added while the layer still holds the string from before the change; swapping
    // this with the next line would hand the tool the new text as the old one.
    tool->addTypingUndoStepWithUndoRange(m_textView->selectedRange());
    layer->setTypingString(string);
    updateTextViewFrameSavingTopLeft(true);
}

void TLTextToolController::textSelectionDidChange(TavTextRange range)
{
    const auto tool = textTool();
    // Reports caused by the controller's own rewriting of the text are dropped, so that a style
    // being applied is not read back halfway.
    if (m_updatingSelection || !tool || !m_textView) return;
    {
        // The style shown follows the selected runs, or what the next typed text takes.
        const QScopedValueRollback<bool> copying(m_textSelectionDidChangeFunction, true);
        if (range.isEmpty())
            tool->updatePropertiesWithAttributes(m_textView->typingAttributes());
        else
            tool->updatePropertiesWithStringInRange(m_textView->attributedString(), range);
    }
    // Updating the properties sets off other handlers, so the editor is tested again before it
    // takes the focus.
    if (m_textView) m_textView->setFocus(Qt::OtherFocusReason);
    // The next undo step starts from the selection the user has now.
    updateUndoSelectedText();
}

void TLTextToolController::textEditCancel()
{
    // The editor's cancel acts like the bar's button, but does nothing once the image is no longer
    // typing.
    if (activeImageTyping()) cancelClicked();
}

void TLTextToolController::updateUndoSelectedText()
{
    const auto tool = textTool();
    if (tool && m_textView) tool->updateTypingUndoRange(m_textView->selectedRange());
}

// ---------------------------------------------------------------------------------------------
// Placement

TavRect TLTextToolController::textViewFrameInDocumentSpaceForTextLayer(const std::shared_ptr<TavTextLayer>& layer) const
{
    if (!layer) return TavRect::zero();
    // While an editor is open its text is measured instead of the layer's stored one, so the
    // bounds follow the typing.
    const TavAttributedString string = m_textView ? m_textView->attributedString() : layer->attributedString().value_or(TavAttributedString());
    return layer->textViewPreciseBoundsInDocumentSpaceForStringRendering(string, false);
}

// Works out the editor's frame in view space from the document alone: the remembered document
// corner plus the offset gives the position, the text gives the size, and the canvas transform
// gives the scale.
TavRect TLTextToolController::textViewFrameForTextLayerTypingOffset(const std::shared_ptr<TavTextLayer>& layer, TavPoint offset) const
{
    const auto canvas = TavDocumentControllerInterface::currentActiveCanvas();
    if (!canvas) return TavRect::zero();
    TavSize size = textViewFrameInDocumentSpaceForTextLayer(layer).size;
    if (m_textView && layer) {
        // An empty text or a last empty line still shows the caret's line.
        const TavSize used = m_textView->usedSizeInPoints();
        const double perPoint = textPixelsPerPoint(*layer);
        // The editor reports points and the layer pixels. At a resolution of 144 a point is 2
        // pixels, so a caret line of 14 points asks for at least 28 pixels of height, even if the
        // layer's bounds are empty.
        size = TavSize(std::max(size.width, used.width * perPoint), std::max(size.height, used.height * perPoint));
    }
    const TavPoint origin(m_textViewTopLeftInDocumentSpace.x + offset.x, m_textViewTopLeftInDocumentSpace.y + offset.y);
    const QTransform toScreen = canvas->documentSpaceToScreenSpaceTransform();
    // The length of the transformed x axis is the scale without the rotation: for a quarter turn
    // at double size m11 is 0 and m12 is 2, which still gives 2.
    const double scale = std::hypot(toScreen.m11(), toScreen.m12());
    // The frame stays upright even when the canvas is turned, and the centre is the point it then
    // shares with the turned text. A converted corner would land elsewhere for each angle.
    const TavPoint centre = canvas->convertPointFromDocumentSpace(TavPoint(origin.x + size.width / 2, origin.y + size.height / 2));
    // The width is kept at 1 or more, so an empty text still has a frame.
    const TavSize scaled(std::max(size.width * scale, 1.0), size.height * scale);
    return integralViewRect(TavRect(centre.x - scaled.width / 2, centre.y - scaled.height / 2, scaled.width, scaled.height));
}

TavSize TLTextToolController::textViewUnitScaleForTextLayer(const std::shared_ptr<TavTextLayer>& layer) const
{
    const auto canvas = TavDocumentControllerInterface::currentActiveCanvas();
    if (!layer || !canvas) return TavSize(1, 1);
    // View points per text point. A resolution of 144, a scale factor of 2 and a zoom of 1.5 give
    // 144 / 2 * 1.5 / 72 = 1.5.
    const double unit = double(layer->resolution()) / canvas->scaleFactor() * double(canvas->canvasZoom()) / 72.0;
    const TavSize scale = TavTextLayer::textViewScale();
    return TavSize(unit * scale.width, unit * scale.height);
}

// Lays out the open editor and does nothing if the tool, layer, canvas, editor or its parent is
// missing. With keepTopLeft the position comes from the remembered view corner and the typing
// offset, and only the size of the computed frame is used; without it the position comes from the
// document as well.
void TLTextToolController::updateTextViewFrameSavingTopLeft(bool keepTopLeft)
{
    const auto tool = textTool();
    const auto layer = activeTypingLayer();
    const auto canvas = TavDocumentControllerInterface::currentActiveCanvas();
    if (!tool || !layer || !canvas || !m_textView || !m_textView->parentWidget()) return;
    // The editor breaks its lines where the layer does.
    m_textView->setTextContainerWidth(layer->typingTextWidth() / textPixelsPerPoint(*layer));
    const TavPoint offset = keepTopLeft ? layer->typingTextOffset() : TavPoint();
    // Measured after the container width is set, because the height depends on where the lines
    // break.
    TavRect frame = textViewFrameForTextLayerTypingOffset(layer, offset);
    const TavSize unit = textViewUnitScaleForTextLayer(layer);
    if (keepTopLeft) {
        // The offset is a distance, so it is converted as a vector and takes no part of the
        // canvas's translation.
        const TavPoint moved = canvas->convertVectorFromDocumentSpace(offset);
        // The origin is the bottom edge, so the height is taken off the remembered top. With the
        // top at 400, a height of 20 puts the origin at 380 and a height of 40 at 360, and the top
        // stays at 400.
        frame.origin = TavPoint(m_textViewTopLeftInViewSpace.x + moved.x, m_textViewTopLeftInViewSpace.y - frame.height() + moved.y);
    }
    // beginEditingText and canvasTransformChanged read this frame back to remember its corner, so
    // it has to be stored on each update.
    tool->setTextViewFrameInScreenSpace(frame);
    m_textView->setSizeInPixels(textViewFrameInDocumentSpaceForTextLayer(layer).size);
    m_textView->setResolution(float(layer->resolution()));
    const float zoom = canvas->canvasZoom();
    // Interpolation is on at a zoom of 0.5, 2 or 3, and off at exactly 1 and above 3.
    m_textView->setInterpolation(zoom != 1 && zoom <= 3);
    const TavSize scaling = TavTextLayer::textViewScale();
    m_textView->setScaling(TavPoint(scaling.width, scaling.height));
    // The frame is flipped to widget coordinates only here; the tool and the remembered corner
    // keep y going up.
    m_textView->updateFrameAndUnitScale(editorWidgetFrame(frame, *m_textView->parentWidget()), unit);
}
