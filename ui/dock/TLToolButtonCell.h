#pragma once
// Draws a single-tool button: a grey rounded highlight behind the icon while the mouse is over an
// unselected button (fading in and out in steps of 0.05 when animated), the current fill colour
// over the whole frame while selected, and the image centred.

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QRectF>
#include <QTimer>
#include <QWidget>

class QPainter;

class TLToolButtonCell {
public:
    static constexpr double kHoverCornerRadius = 10;
    static constexpr double kFadeStep = 0.05;
    static constexpr float kFadeInStart = 0.8f;
    static constexpr float kFadeOutStart = 0.2f;

    explicit TLToolButtonCell(QWidget* controlView = nullptr);

    void setImage(const QImage& image);
    const QImage& currentImage() const { return m_currentImage; }
    QSizeF imageSize() const { return m_imageSize; }
    void selected(bool flag) { m_selected = flag; }
    bool isSelected() const { return m_selected; }
    bool hovered() const { return m_hovered; }
    double hoveredFraction() const { return m_hoveredFraction; }
    void setHovered(bool flag, bool animate);
    void fadeHovered();
    bool isFading() const { return m_fadeTimer.isActive(); }

    // Draws the interior into the frame; a selected cell fills it with the painter's brush.
    void drawInteriorWithFrame(QPainter& painter, const QRectF& frame) const;
    // Where the image lies in the frame.
    QRectF imageRectForFrame(const QRectF& frame) const;

private:
    void redraw();

    QPointer<QWidget> m_controlView;
    bool m_hovered = false;
    bool m_selected = false;
    QImage m_currentImage;
    double m_hoveredFraction = 0;
    QSizeF m_imageSize;
    QTimer m_fadeTimer;
};
