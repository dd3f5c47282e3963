#pragma once
// One handle of a multi-handle slider: a value, the range a drag may move it in, a normal and a
// selected picture, an auxiliary (midpoint) flag and the owner's payload. Setting the value does
// not move the view: the slider lays its handles out. Main thread only.

#include "util/TavBitmapImage.h"

#include <QPointer>
#include <QRect>

#include <any>

class QLabel;
class QWidget;

class TLMultiSliderHandle {
public:
    explicit TLMultiSliderHandle(const TavBitmapImage& image);
    ~TLMultiSliderHandle();
    TLMultiSliderHandle(const TLMultiSliderHandle&) = delete;
    TLMultiSliderHandle& operator=(const TLMultiSliderHandle&) = delete;

    const TavBitmapImage& image() const { return m_normalImage; }
    void setImage(const TavBitmapImage& image);
    const TavBitmapImage& selectedImage() const { return m_selectedImage; }
    void setSelectedImage(const TavBitmapImage& image);
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);

    // The handle's picture in the slider; the slider parents it. The handle deletes it unless the
    // slider went first and took it along.
    QLabel* view() const { return m_imageView.data(); }
    QRect viewFrame() const;
    void setViewFrame(const QRect& frame);
    // The picture shown now: the selected one when selected and there is one.
    const TavBitmapImage& shownImage() const;

    double value() const { return m_value; }
    void setValue(double value) { m_value = value; }
    double minimumValue() const { return m_minimumValue; }
    void setMinimumValue(double value) { m_minimumValue = value; }
    double maximumValue() const { return m_maximumValue; }
    void setMaximumValue(double value) { m_maximumValue = value; }
    bool aux() const { return m_aux; }
    void setAux(bool aux) { m_aux = aux; }
    const std::any& object() const { return m_object; }
    void setObject(std::any object) { m_object = std::move(object); }

private:
    void refresh();

    TavBitmapImage m_normalImage;
    TavBitmapImage m_selectedImage;
    QPointer<QLabel> m_imageView;
    bool m_selected = false;
    bool m_aux = false;
    double m_value = 0;
    double m_minimumValue = 0;
    double m_maximumValue = 1;
    std::any m_object;
};
