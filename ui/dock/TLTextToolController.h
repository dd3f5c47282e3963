#pragma once
// The text tool's options bar, which is also the host of typing on the canvas.
//
// The bar: family and typeface pop-ups, a size field, the colour button, the bold / italic /
// underline toggles, an alignment pop-up, a "more" popover with the secondary options, and Done
// and Cancel, enabled while the image is typing. Its controls are bound to the tool's style like
// every bar's. A style change while an editor is open goes to the editor's selection (or to its
// typing attributes when only a caret shows; alignment, line height and kerning to the whole
// lines the selection touches); without an editor it goes to the selected text layers.
//
// Typing: on the tool's request the bar creates the in-canvas editor over the canvas view, loads
// the active text layer's text into it and into the layer's typing state, selects a new layer's
// whole text or puts the caret at the glyph under the click and starts the tool's temporary undo
// manager. It keeps the editor on the text box at canvas scale as the text grows (to the right
// and downward from the box's top-left corner), the box moves or changes width and the canvas is
// zoomed, panned or rotated; passes every edit to the layer and the tool's typing undo; puts a
// string an undo restores into the layer and the editor; and removes the editor, ending the
// temporary undo manager, when typing ends or the bar is cleaned up.
//
// Two flags keep the editor's text from being rewritten by its own reports: while the bar copies a
// new selection's style into the tool the resulting property changes go to the layers (which
// ignore them while typing), and while the bar itself rewrites the editor's text and restores its
// selection the editor's selection reports are ignored. Style changes that arrive while typing
// starts or ends are not applied. Main thread only.

#include "engine/text/TavAttributedString.h"
#include "platform/TavGeometry.h"
#include "ui/controls/TLColorButton.h"
#include "ui/controls/TLPlatformPopover.h"
#include "ui/controls/TLTextField.h"
#include "ui/controls/TLTextView.h"
#include "ui/controls/TLTextViewDelegate.h"
#include "ui/dock/TLFontFamiliesPopUpButton.h"
#include "ui/dock/TLFontStyleSegmentControl.h"
#include "ui/dock/TLFontTypeFacePopUpButton.h"
#include "ui/dock/TLTextMoreViewPopoverController.h"
#include "ui/dock/TLToolOptions2Controller.h"

#include <QPointer>

#include <functional>

class QAbstractButton;

class TavObserver;
class TavTextLayer;
class TavTextTool;

class TLTextToolController : public TLToolOptions2Controller, public TLTextViewDelegate, public TLPlatformPopoverDelegate {
public:
    ~TLTextToolController() override;

    // --- The bar ----------------------------------------------------------------------------------
    void viewDidLoad() override;
    // The base's binding, then the style toggles' and the font pop-ups' state.
    void configure() override;
    // Removes an open editor, closes the "more" popover, then the base's cleanup.
    void cleanup() override;
    // The base's reaction, then the tool's style changes applied to the text (see the .cpp).
    void presetItemChanged(const TavNotification& notification) override;
    // Done and Cancel are enabled exactly while the active image is typing.
    void updateButtons();
    void doneClicked();
    void cancelClicked();
    // Shows the "more" popover below the sender, unless it is shown already.
    void moreClicked(QWidget* sender);
    void popoverDidClose(TLPlatformPopover* popover) override;
    TLPlatformPopover* textMorePopover() const { return m_textMorePopover; }
    TLTextMoreViewPopoverController* textMoreController() const { return m_textMoreController.get(); }

    void updateFontFamilyButton();
    void updateFontTypefaceButton();
    void updateFontStyleButton();

    TLFontFamiliesPopUpButton* fontFamilesButton() const { return m_fontFamilesButton; }
    TLFontTypeFacePopUpButton* fontTypeFaceButton() const { return m_fontTypeFaceButton; }
    TLColorButton* fontColorButton() const { return m_fontColorButton; }
    TLTextField* fontSizeButton() const { return m_fontSizeButton; }
    TLFontStyleSegmentControl* fontStyleSegmentButton() const { return m_fontStyleSegmentButton; }
    QAbstractButton* doneButton() const { return m_doneButton; }
    QAbstractButton* cancelButton() const { return m_cancelButton; }
    QAbstractButton* moreButton() const { return m_moreButton; }

    // --- Typing -----------------------------------------------------------------------------------
    // The editor while the image is typing; null otherwise.
    TLTextView* textView() const { return m_textView; }
    void removeTextView();
    void textDidChange(const TavAttributedString& string) override;
    void textSelectionDidChange(TavTextRange range) override;
    void textEditCancel() override;
    // The tool's typing undo range becomes the editor's selection.
    void updateUndoSelectedText();

    // --- Style changes ----------------------------------------------------------------------------
    void updateColorInSelectedText();
    void updateFontInSelectedText();
    void updateFontSizeInSelectedText();
    void updateFontUnderlineInSelectedText();
    void updateFontStrikethroughInSelectedText();
    void updateTextAlignmentInSelectedText();
    void updateTextLineHeightInSelectedText();
    void updateTextKerningInSelectedText();
    void updateTextSuperscriptInSelectedText();
    // The value of the attribute over the editor's selection, or for the next typed characters.
    void updateSelectedTextWithAttributeObject(const QString& attributeName, const QVariant& value);

    // --- Placement (rectangles in the canvas view's space: points, origin bottom-left, y up) ------
    // The editor on the text box; with keepTopLeft the box's top-left corner stays where the
    // editor's was, moved by the layer's typing offset.
    void updateTextViewFrameSavingTopLeft(bool keepTopLeft);
    TavRect textViewFrameForTextLayerTypingOffset(const std::shared_ptr<TavTextLayer>& layer, TavPoint offset) const;
    TavRect textViewFrameInDocumentSpaceForTextLayer(const std::shared_ptr<TavTextLayer>& layer) const;
    // View points per text point, horizontally and vertically.
    TavSize textViewUnitScaleForTextLayer(const std::shared_ptr<TavTextLayer>& layer) const;
    const TavPoint& textViewTopLeftInViewSpace() const { return m_textViewTopLeftInViewSpace; }

protected:
    TLTextToolController() : TLToolOptions2Controller(QStringLiteral("TLTextTool")) {}

private:
    friend class TLToolOptions2Controller;

    static QWidget* buildLayout(TLToolOptions2Controller& owner);
    std::shared_ptr<TavTextTool> textTool() const;
    void beginEditingText(const TavNotification& notification);
    void endEditingText(const TavNotification& notification);
    void textWidthChanged(const TavNotification& notification);
    void textOriginChanged(const TavNotification& notification);
    void canvasTransformChanged(const TavNotification& notification);
    void textStringChanged(const TavNotification& notification);
    void createTextMorePopover(QWidget* sender);

    // A style change goes to the selected layers when no editor is open, or while the selection's
    // style is being copied into the tool.
    bool styleGoesToLayers() const;
    // The editor's text becomes the string with its selection kept, recorded as a typing step.
    void replaceEditorTextKeepingSelection(const TavAttributedString& string);
    using Rewrite = std::function<TavAttributedString(const TavAttributedString&, TavTextRange)>;
    // A paragraph attribute (alignment, line height) or kerning over the whole lines of the
    // selection; with only a caret the next typed characters take it too.
    void updateWholeLinesWithAttribute(const QString& layerAttributeName, const QString& typingAttributeName, const Rewrite& rewrite);

    QPointer<TLTextView> m_textView;
    TavPoint m_textViewTopLeftInDocumentSpace;
    TavPoint m_textViewTopLeftInViewSpace;
    bool m_textSelectionDidChangeFunction = false;
    bool m_updatingSelection = false;

    QPointer<TLFontFamiliesPopUpButton> m_fontFamilesButton;
    QPointer<TLFontTypeFacePopUpButton> m_fontTypeFaceButton;
    QPointer<TLColorButton> m_fontColorButton;
    QPointer<TLTextField> m_fontSizeButton;
    QPointer<TLFontStyleSegmentControl> m_fontStyleSegmentButton;
    QPointer<QAbstractButton> m_cancelButton;
    QPointer<QAbstractButton> m_doneButton;
    QPointer<QAbstractButton> m_moreButton;
    QPointer<TLPlatformPopover> m_textMorePopover;
    std::unique_ptr<TLTextMoreViewPopoverController> m_textMoreController;
    std::vector<std::shared_ptr<TavObserver>> m_observers;
    static const bool kLayoutRegistered;
};
