/*
 * Shows one of two bitmaps in a label: the setters for the pictures and the selection store their
 * value and end in refresh(), which swaps the pixmap and resizes the label where it stands.
 */
#include "ui/presets/TLMultiSliderHandle.h"

#include <QLabel>
#include <QPixmap>

TLMultiSliderHandle::TLMultiSliderHandle(const TavBitmapImage& image) : m_imageView(new QLabel)
{
    // Presses on the picture go through to the widget beneath it.
    m_imageView->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_imageView->setGeometry(QRect());
    setImage(image);
}

// The guarded pointer is null once a parent has destroyed the label, and deleting null does
// nothing.
TLMultiSliderHandle::~TLMultiSliderHandle() { delete m_imageView.data(); }

void TLMultiSliderHandle::setImage(const TavBitmapImage& image)
{
    m_normalImage = image;
    refresh();
}

void TLMultiSliderHandle::setSelectedImage(const TavBitmapImage& image)
{
    m_selectedImage = image;
    refresh();
}

void TLMultiSliderHandle::setSelected(bool selected)
{
    m_selected = selected;
    refresh();
}

const TavBitmapImage& TLMultiSliderHandle::shownImage() const
{
    return m_selected && !m_selectedImage.isNull() ? m_selectedImage : m_normalImage;
}

QRect TLMultiSliderHandle::viewFrame() const { return m_imageView->geometry(); }

void TLMultiSliderHandle::setViewFrame(const QRect& frame) { m_imageView->setGeometry(frame); }

void TLMultiSliderHandle::refresh()
{
    const TavBitmapImage& image = shownImage();
    // The bitmap carries its scale.
    m_imageView->setPixmap(QPixmap::fromImage(image.bitmap()));
    m_imageView->resize(image.sizeInPoints().toSize());
}
