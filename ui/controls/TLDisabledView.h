#pragma once
// A cover that the mouse never finds: neither it nor anything placed in it receives mouse events.

#include "ui/controls/TLMouseTransparency.h"

#include <QWidget>

class TLDisabledView : public QWidget {
public:
    explicit TLDisabledView(QWidget* parent = nullptr) : QWidget(parent) { TLMouseTransparency::apply(*this); }
};
