#pragma once
// How the image and pattern buttons reach the image editors, which live on the floors above the
// controls: the preset floor installs the modal editor a button opens next to itself, the
// application controller its shared pattern editor window. Without an installed opener a click
// opens nothing. Main thread only.

#include "platform/TavGeometry.h"

#include <functional>
#include <memory>

class TavImagePresetItem;
class TLImageEditorDelegate;

class TLImageEditors {
public:
    struct ModalResult {
        // 1 for OK, 0 otherwise.
        int code = 0;
        // The item the editor edited when the run ended.
        std::shared_ptr<TavImagePresetItem> editedImage;
    };
    // What a modal editor is opened with. The pattern editor works on the patterns library, the
    // image editor on the stamp images.
    struct ModalRequest {
        bool pattern = false;
        bool invert = false;
        // The button's frame, global; empty for none.
        TavRect sourceFrame;
    };
    // Runs a modal editor on the item (which may be none), the delegate told of picked items.
    using ModalEditor = std::function<ModalResult(TLImageEditorDelegate& delegate, const std::shared_ptr<TavImagePresetItem>& image,
                                                  const ModalRequest& request)>;
    // Shows the application's pattern editor on the item (none: a copy of the current pattern).
    using SharedEditor = std::function<void(TLImageEditorDelegate* delegate, const std::shared_ptr<TavImagePresetItem>& image)>;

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
