#pragma once
// How a gradient button reaches the gradient editors, which live on the floors above the controls:
// the preset floor installs the modal editor a button opens next to itself, the application
// controller its shared editor window. Without an installed opener a click opens nothing.
// Main thread only.

#include "platform/TavGeometry.h"

#include <functional>
#include <memory>

class TavGradientPresetItem;
class TLGradientEditorDelegate;

class TLGradientEditors {
public:
    struct ModalResult {
        // 1 for OK, 0 otherwise.
        int code = 0;
        // The gradient the editor edited when the run ended.
        std::shared_ptr<TavGradientPresetItem> editedGradient;
    };
    // Runs a modal editor on the gradient, next to the source frame (global, empty for none).
    using ModalEditor = std::function<ModalResult(TLGradientEditorDelegate& delegate, const std::shared_ptr<TavGradientPresetItem>& gradient,
                                                  const TavRect& sourceFrame)>;
    // Shows the shared editor on the gradient, live, with the delegate told of its changes.
    using SharedEditor = std::function<void(TLGradientEditorDelegate* delegate, const std::shared_ptr<TavGradientPresetItem>& gradient)>;

    static void installModalEditor(ModalEditor editor) { modalEditorSlot() = std::move(editor); }
    static void installSharedEditor(SharedEditor editor) { sharedEditorSlot() = std::move(editor); }
    static const ModalEditor& modalEditor() { return modalEditorSlot(); }
    static const SharedEditor& sharedEditor() { return sharedEditorSlot(); }

private:
    static ModalEditor& modalEditorSlot()
    {
        static ModalEditor editor;
        return editor;
    }
    static SharedEditor& sharedEditorSlot()
    {
        static SharedEditor editor;
        return editor;
    }
};
