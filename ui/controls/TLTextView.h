#pragma once
// The in-canvas text editor: a transparent view over the canvas, exactly where the text layer's
// text would be drawn, that shows and edits styled text. The text is laid out in the layer's own
// points (TavTextLayout, with the shared layout delegate, so lines break as the rendered layer's
// do) and drawn at canvas size through one unit scale; caret hit tests invert the same scale.
//
// It edits as a plain text view does: typed characters (with the typing attributes) and input
// methods, deletion, the caret moved by character, word and line (Shift extends the selection),
// mouse selection, and the clipboard as plain text and as the styled text's JSON form. Its
// key-down hook, offered every key before the menus while the editor has the focus, takes
// Ctrl-A, -X, -C and -V (and Ctrl-Shift-Alt-V, paste as plain text) and Escape, which cancels
// through the host. Only the host's own placement and loading change the text without telling
// it. While it is shown it keeps the keyboard: a press on the canvas view beneath (a handle drag)
// hands the focus straight back. Main thread only.

#include "engine/text/TavAttributedString.h"
#include "platform/TavGeometry.h"
#include "ui/controls/TLKeyDownHandler.h"

#include <QString>
#include <QVariantMap>
#include <QWidget>

#include <memory>

class TavTextLayout;
class TLTextViewDelegate;

class TLTextView : public QWidget, public TLKeyDownHandler {
    Q_OBJECT

public:
    // The clipboard type that carries the styled text's JSON form.
    static inline const QString kAttributedStringMimeType = QStringLiteral("application/x-tavlora-attributed-string");

    explicit TLTextView(QWidget* parent = nullptr);
    ~TLTextView() override;

    const std::shared_ptr<TLTextViewDelegate>& textDelegate() const { return m_textDelegate; }
    void setTextDelegate(std::shared_ptr<TLTextViewDelegate> delegate) { m_textDelegate = std::move(delegate); }

    // --- Text and selection (the host's; nothing is reported) ------------------------------------
    const TavAttributedString& attributedString() const { return m_string; }
    // The whole text; the caret goes to its end.
    void setAttributedString(const TavAttributedString& string);
    // The width the lines break at, in points; 0 breaks only at line breaks.
    double textContainerWidth() const { return m_containerWidth; }
    void setTextContainerWidth(double width);
    // Selecting is reported to the delegate, the typing attributes taken from the selection first.
    TavTextRange selectedRange() const;
    void setSelectedRange(TavTextRange range);
    // The attributes the next typed characters get.
    const QVariantMap& typingAttributes() const { return m_typingAttributes; }
    void setTypingAttributes(const QVariantMap& attributes) { m_typingAttributes = attributes; }
    // Replaces one entry of the typing attributes, keeping the others.
    void updateValueForTypingAttribute(const QVariant& value, const QString& name);
    // The lines of the text as laid out now.
    const TavTextLayout& layoutManager() const { return layout(); }
    // The caret goes to the character under a point of the view.
    qint64 characterIndexForViewPoint(const QPointF& point) const;

    // --- Placement --------------------------------------------------------------------------------
    // The frame in the parent's coordinates and the view points one text point takes. The same
    // frame and scale again change nothing; a new scale lays the text out afresh.
    void updateFrameAndUnitScale(const QRect& frame, const TavSize& unitScale);
    const TavSize& unitScale() const { return m_unitScale; }
    // How many times the text was laid out (tests).
    int layoutCount() const { return m_layoutCount; }
    // The size of the laid-out text in points (the extra line after a final break included).
    TavSize usedSizeInPoints() const;

    // --- Commands ---------------------------------------------------------------------------------
    // Invokable by name: the Edit menu sends these to the focused editor while the document's own
    // commands are blocked.
    Q_INVOKABLE void selectAll();
    Q_INVOKABLE void cut();
    Q_INVOKABLE void copy();
    Q_INVOKABLE void paste();
    Q_INVOKABLE void pasteAsPlainText();
    // Tells the delegate: Escape.
    void textEditCancel();
    // Replaces the selection with the text in the typing attributes, as typing does.
    void insertText(const QString& text);

    // The key-down hook (see the top of the file); true when the key was used.
    bool keyDownWithEvent(QKeyEvent* event) override;

    // Stored for the host; the editor does not use them.
    const TavSize& sizeInPixels() const { return m_sizeInPixels; }
    void setSizeInPixels(const TavSize& size) { m_sizeInPixels = size; }
    float resolution() const { return m_resolution; }
    void setResolution(float resolution) { m_resolution = resolution; }
    bool interpolation() const { return m_interpolation; }
    void setInterpolation(bool interpolation) { m_interpolation = interpolation; }
    const TavPoint& scaling() const { return m_scaling; }
    void setScaling(const TavPoint& scaling) { m_scaling = scaling; }
    bool isMouseInside() const { return m_mouseInside; }

    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const TavTextLayout& layout() const;
    void invalidateLayout();
    // The selection as anchor and caret; reported when it changed.
    void selectFromTo(qint64 anchor, qint64 caret);
    // The caret moves there; with extend the anchor stays.
    void moveCaretTo(qint64 index, bool extend);
    // Replaces the selection by the text (the user's edit): reported as a change, then the caret.
    void replaceSelectionWith(const TavAttributedString& text);
    void replaceRangeWith(TavTextRange range, const TavAttributedString& text);
    void deleteBackward(bool word);
    void deleteForward(bool word);
    qint64 wordBoundary(qint64 from, bool forward) const;
    qint64 graphemeBoundary(qint64 from, bool forward) const;
    // The index one line above or below the caret, at the caret's x.
    qint64 lineNeighbour(qint64 index, bool below) const;
    qint64 lineEdge(qint64 index, bool end) const;
    // The typing attributes follow the character before the caret.
    void takeTypingAttributesFromCaret();
    // Those of the character before the index (the first one at the start).
    void takeTypingAttributesAt(qint64 start);
    QRectF caretRectInView() const;

    std::shared_ptr<TLTextViewDelegate> m_textDelegate;
    TavAttributedString m_string;
    QVariantMap m_typingAttributes;
    double m_containerWidth = 0;
    qint64 m_anchor = 0;
    qint64 m_caret = 0;
    QString m_preedit;
    TavSize m_unitScale{1, 1};
    mutable std::unique_ptr<TavTextLayout> m_layout;
    mutable int m_layoutCount = 0;
    bool m_mouseInside = false;
    TavSize m_sizeInPixels;
    float m_resolution = 72;
    bool m_interpolation = false;
    TavPoint m_scaling;
};
