#include "app/shell/TLAppController.h"

#include "ui/controls/TLColorButton.h"
#include "ui/controls/TLGradientButton.h"
#include "ui/controls/TLPatternButton.h"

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
