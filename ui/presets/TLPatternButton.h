#pragma once
// The button of a pattern slot: an image button over the pattern items.

#include "ui/presets/TLImageButton.h"

class TLPatternButton : public TLImageButton {
public:
    using TLImageButton::TLImageButton;
};
