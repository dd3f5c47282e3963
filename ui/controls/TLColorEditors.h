#pragma once
// How a colour button reaches the colour editors, which live on the floors above the controls:
// the preset floor installs the modal editor a button opens next to itself, the application
// controller its shared editor window. Without an installed opener a click opens nothing.
// Main thread only.

#include "platform/TavGeometry.h"

#include <functional>
#include <memory>

class TavColorPresetItem;
class TLColorEditorDelegate;

class TLColorEditors {
public:
    struct ModalResult {
        // 1 for OK, 0 otherwise.
        int code = 0;
        // The colour the editor edited when the run ended.
        std::shared_ptr<TavColorPresetItem> editedColor;
    };
    // Runs a modal editor on the colour, next to the source frame (global, empty for none).
    using ModalEditor = std::function<ModalResult(TLColorEditorDelegate& delegate, const std::shared_ptr<TavColorPresetItem>& color,
                                                  const TavRect& sourceFrame)>;
    // Shows the shared editor on the colour, live, with the delegate told of its changes.
    using SharedEditor = std::function<void(TLColorEditorDelegate* delegate, const std::shared_ptr<TavColorPresetItem>& color)>;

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
