#pragma once
// The colour, brush, gradient and pattern editors as the options bars see them. The editors and
// the value buttons that open them live above the dock floor; the application controller installs
// itself here. Without an installed host no value button is found and no editor is shown.
// Main thread only.

#include <memory>

class QWidget;
class TavPresetItem;

// In the order the bars show and hide the editors.
enum class TLEditorKind { Gradient, Color, Brush, Pattern };

class TLToolOptionsEditors {
public:
    virtual ~TLToolOptionsEditors() = default;

    // The widget is a value button of the kind's class (TLGradientButton, TLColorButton,
    // TLBrushButton, TLPatternButton) or of a subclass of it.
    virtual bool isValueButtonOfKind(const QWidget& widget, TLEditorKind kind) const = 0;
    // Opens the editor only when it was open at its last auto-hide, the button as its delegate and
    // the item as the edited item.
    virtual void autoShowEditor(TLEditorKind kind, QWidget* button, const std::shared_ptr<TavPresetItem>& item) = 0;
    // Remembers whether the editor is open and closes it.
    virtual void autoHideEditor(TLEditorKind kind) = 0;
    // The item becomes the edited item of an editor whose window is visible.
    virtual void updateEditor(TLEditorKind kind, const std::shared_ptr<TavPresetItem>& item) = 0;

    // The host; null while none is installed. The host uninstalls itself before it goes.
    static TLToolOptionsEditors* installed() { return s_installed; }
    static void install(TLToolOptionsEditors* editors) { s_installed = editors; }

private:
    static inline TLToolOptionsEditors* s_installed = nullptr;
};
