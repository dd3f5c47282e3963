#pragma once
// One picture of a tool button: an image view that draws its image at its whole size with an
// alpha of its own, so that the button can fade between its two tints. Mouse events go through
// it to the button below.

#include "ui/controls/TLFirstMouseImageView.h"

#include <QImage>

class TLToolIconView : public TLFirstMouseImageView {
public:
    TLToolIconView(QImage image, QWidget* parent);

    double alphaValue() const { return m_alpha; }
    void setAlphaValue(double alpha);
    const QImage& image() const { return m_image; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_image;
    double m_alpha = 1;
};
