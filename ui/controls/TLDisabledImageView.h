#pragma once
// An image view that the mouse never finds, with everything placed in it.

#include "ui/controls/TLMouseTransparency.h"

#include <QLabel>

class TLDisabledImageView : public QLabel {
public:
    explicit TLDisabledImageView(QWidget* parent = nullptr) : QLabel(parent) { TLMouseTransparency::apply(*this); }
};
