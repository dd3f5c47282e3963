#pragma once
// The button of a pattern slot: an image button whose class selects the pattern editor.

#include "ui/controls/TLImageButton.h"

class TLPatternButton : public TLImageButton {
public:
    using TLImageButton::TLImageButton;

protected:
    bool opensPatternEditor() const override { return true; }
};
