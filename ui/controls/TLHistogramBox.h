#pragma once
// A row of the levels window: the histogram picture of a channel, stretched over the box between
// 20-point side margins on a dark ground, with two dashed marker lines that follow two numeric
// properties (the black and white input levels, say). The box's property name goes to the first
// line, property2Name to the second.

#include "ui/controls/TLControlBox.h"
#include "util/TavBitmapImage.h"

class TLDarkGrayView;
class TLStretchedImageView;
class TLVerticalLineControl;

class TLHistogramBox : public TLControlBox {
public:
    static constexpr double kBoxHeight = 130;
    static constexpr double kSideMargin = 20;

    TLHistogramBox(const QRect& frame, QWidget* parent);

    void setHistogramImage(const TavBitmapImage& image);
    void setProperty2Name(const QString& name);

    TLStretchedImageView* histogramImageView() const { return m_histogramImageView; }
    TLVerticalLineControl* verticalLine1Control() const { return m_verticalLine1Control; }
    TLVerticalLineControl* verticalLine2Control() const { return m_verticalLine2Control; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void commonInit();
    // The line controls cover the image view's bounds.
    void coverHistogramWithLines();

    TLDarkGrayView* m_background = nullptr;
    TLStretchedImageView* m_histogramImageView = nullptr;
    TLVerticalLineControl* m_verticalLine1Control = nullptr;
    TLVerticalLineControl* m_verticalLine2Control = nullptr;
};
