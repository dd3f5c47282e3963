#pragma once
// A borderless picture button that only reports the mouse-down to its owner: its press calls the
// press-down callback and the button sends no click. With a picture it shows a half-transparent
// black ground with rounded corners behind it, inside a one-point border.

#include <QAbstractButton>
#include <QImage>

#include <functional>

class TLPreviewImageView : public QAbstractButton {
public:
    using PressDownAction = std::function<void(QMouseEvent* event)>;

    explicit TLPreviewImageView(QWidget* parent = nullptr);

    void setPressDownAction(PressDownAction action) { m_pressDownAction = std::move(action); }
    const QImage& image() const { return m_image; }
    void setImage(const QImage& image);
    // The owner's activation flag; the view has no use for it.
    void active(bool flag) { (void)flag; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QImage m_image;
    bool m_hasImageGround = false;
    PressDownAction m_pressDownAction;
};
