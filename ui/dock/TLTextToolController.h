#pragma once
// The text tool's options bar, as far as typing needs it: it owns the in-canvas editor and links
// it with the text tool. On the tool's request it creates the editor over the canvas view, loads
// the active text layer's text into it and into the layer's typing state, places it where the
// layer's text box is (in the layer's points, at canvas size), selects the new layer's whole text
// or puts the caret at the glyph under the click, reports the selection and starts the tool's
// temporary undo manager; it places the editor again when the box moves, its width changes or
// the text grows, puts a string an undo restores into the layer and the editor, passes the
// editor's changes and Escape on to the tool, and removes the editor when the edit ends. Its
// Done and Cancel buttons end the edit while one runs. The style controls are not built yet.
// Main thread only.

#include "engine/text/TavTextRange.h"
#include "platform/TavGeometry.h"
#include "ui/controls/TLTextViewDelegate.h"
#include "ui/dock/TLToolOptions2Controller.h"

#include <QPointer>

class QAbstractButton;

class TavCanvas;
class TavObserver;
class TavTextLayer;
class TavTextTool;
class TLTextView;

class TLTextToolController : public TLToolOptions2Controller, public TLTextViewDelegate {
public:
    ~TLTextToolController() override;

    // The editor of the running edit; null outside one.
    TLTextView* textView() const { return m_textView; }
    // What the bar's Done and Cancel buttons do; they are enabled while an edit runs.
    void done();
    void cancel();
    QAbstractButton* doneButton() const { return m_doneButton; }
    QAbstractButton* cancelButton() const { return m_cancelButton; }

    void viewDidLoad() override;
    // Lets an editor still shown go, without ending the edit.
    void cleanup() override;

    // The editor's changes.
    void textDidChange(const TavAttributedString& string) override;
    void textSelectionDidChange(TavTextRange range) override;
    void textEditCancel() override;

protected:
    TLTextToolController() : TLToolOptions2Controller(QStringLiteral("TLTextTool")) {}

private:
    friend class TLToolOptions2Controller;

    std::shared_ptr<TavTextTool> textTool() const;
    void beginEditingRequest(const TavNotification& notification);
    void endEditingRequest(const TavNotification& notification);
    void textBoxChanged(const TavNotification& notification);
    void stringChanged(const TavNotification& notification);
    // The editor on the layer's text box, and the tool told of its frame.
    void placeEditor();
    void removeEditor();
    void enableButtons(bool editing);

    QPointer<TLTextView> m_textView;
    QPointer<QAbstractButton> m_doneButton;
    QPointer<QAbstractButton> m_cancelButton;
    // The top-left corner of the text box in the document when the edit began, before any move.
    TavPoint m_textBoxOrigin;
    std::vector<std::shared_ptr<TavObserver>> m_observers;
};
