#include "app/shell/TLAppController.h"

#include "ui/presets/TLColorButton.h"
#include "ui/presets/TLGradientButton.h"
#include "ui/presets/TLPatternButton.h"

bool TLAppController::isValueButtonOfKind(const QWidget& widget, TLEditorKind kind) const
{
    switch (kind) {
    case TLEditorKind::Gradient:
        return dynamic_cast<const TLGradientButton*>(&widget) != nullptr;
    case TLEditorKind::Color:
        return dynamic_cast<const TLColorButton*>(&widget) != nullptr;
    case TLEditorKind::Pattern:
        return dynamic_cast<const TLPatternButton*>(&widget) != nullptr;
    case TLEditorKind::Brush:
        return false;
    }
    return false;
}
