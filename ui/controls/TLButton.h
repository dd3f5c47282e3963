#pragma once
// The themed push button: a rounded face with a centred title and/or picture in one of four
// looks (accented "important" orange or grey, dark, plain), lit while pressed or selected and at
// half opacity when disabled. It tells its delegate of the press and, once it is drawn unpressed
// again, of the release: a filter window previews while its button is held.

#include "platform/TavColor.h"
#include "ui/controls/TLControlSize.h"
#include "ui/controls/TLTextAttributes.h"

#include <QAbstractButton>
#include <QImage>

class TLButton;

// Both messages optional.
class TLButtonDelegate {
public:
    virtual ~TLButtonDelegate() = default;
    virtual void mouseLeftButtonDown(TLButton* button) { (void)button; }
    virtual void mouseLeftButtonUp(TLButton* button) { (void)button; }
};

class TLButton : public QAbstractButton {
public:
    // Only the rounded face is inset within the bounds.
    enum class BezelStyle { Rounded, RegularSquare, TexturedSquare };
    // The face and title colours of a state.
    struct Look {
        TavColor background;
        TavColor title;
    };

    explicit TLButton(QWidget* parent = nullptr, TLControlSize size = TLControlSize::Regular);

    bool isImportant() const { return m_important; }
    void setImportant(bool flag) { m_important = flag; }
    bool isGray() const { return m_gray; }
    void setGray(bool flag) { m_gray = flag; }
    bool isDark() const { return m_dark; }
    void setDark(bool flag) { m_dark = flag; }
    bool isSelected() const { return m_selected; }
    // Redraws at once.
    void setSelected(bool flag);
    // Not owned; the delegate outlives the button or is cleared first.
    void setDelegate(TLButtonDelegate* delegate) { m_delegate = delegate; }
    TLButtonDelegate* delegate() const { return m_delegate; }

    BezelStyle bezelStyle() const { return m_bezelStyle; }
    void setBezelStyle(BezelStyle style);
    TLControlSize controlSize() const { return m_controlSize; }
    const QImage& image() const { return m_image; }
    void setImage(const QImage& image);

    // Pressed: held down by the pointer or selected.
    bool isPressedLook() const { return isDown() || m_selected; }
    Look lookForPressed(bool pressed) const;

    QRectF drawingRectForBounds(const QRectF& bounds) const;
    QRectF titleRectForBounds(const QRectF& bounds) const;
    QRectF imageRectForBounds(const QRectF& bounds) const;
    TLTextAttributes attributedTitleWithColor(const QColor& color) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    TLControlSize m_controlSize;
    BezelStyle m_bezelStyle = BezelStyle::Rounded;
    QImage m_image;
    bool m_important = false;
    bool m_gray = false;
    bool m_dark = false;
    bool m_selected = false;
    // Set by a press until the button is drawn unpressed.
    bool m_pressReported = false;
    TLButtonDelegate* m_delegate = nullptr;
};
