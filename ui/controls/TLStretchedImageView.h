#pragma once
// An image view that stretches its image over its whole rectangle, each axis on its own, and
// samples it nearest-neighbour, so a histogram of a few hundred columns keeps its hard bar edges
// at any size. It takes no input; without an image it draws nothing.

#include "util/TavBitmapImage.h"

#include <QWidget>

class TLStretchedImageView : public QWidget {
public:
    explicit TLStretchedImageView(QWidget* parent = nullptr);

    const TavBitmapImage& image() const { return m_image; }
    void setImage(const TavBitmapImage& image);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TavBitmapImage m_image;
};
