#pragma once
// An image view that takes the first click of an inactive window (Qt delivers it to every view).

#include <QLabel>

class TLFirstMouseImageView : public QLabel {
public:
    using QLabel::QLabel;
};
