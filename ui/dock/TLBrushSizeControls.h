#pragma once
// The three brush-size controls of a painting or retouching bar: a caption that drags the size,
// a numeric field and a stepper. They show the size of the main tip of the active tool's brush,
// under the key the tip names ("diameter" for circle and square tips, "size" for image tips),
// whatever names the layout gave them; a tip change reaches the bar as a "brush" or "stamp"
// preset change, which binds them again.

#include "ui/controls/TLDragLabel.h"
#include "ui/controls/TLStepper.h"
#include "ui/controls/TLTextField.h"

#include <QPointer>

struct TLBrushSizeControls {
    QPointer<TLDragLabel> sizeDragLabel;
    QPointer<TLTextField> sizeTextField;
    QPointer<TLStepper> sizeStepper;

    // Binds the three, in this order, to the one size property of the active tool's brush tip;
    // nothing without an active tool, brush or tip.
    void bindToActiveBrushTip() const;
};
