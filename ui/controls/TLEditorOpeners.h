#pragma once
// How the value buttons reach their editors, which live on the floors above the controls: the
// preset floor installs the modal editor a button opens next to itself, the application
// controller the shared editor window it shows. Without an installed opener a click opens
// nothing. One opener pair per kind of value (colour, gradient, image and pattern, brush; the
// brush has only the shared window). Main thread only.

#include "platform/TavGeometry.h"

#include <functional>
#include <memory>

template<class Delegate, class Item, class Request>
class TLEditorOpeners {
public:
    using ModalRequest = Request;
    struct ModalResult {
        // 1 for OK, 0 otherwise.
        int code = 0;
        // The item the editor edited when the run ended.
        std::shared_ptr<Item> edited;
    };
    // Runs a modal editor on the item, the delegate told of its changes.
    using ModalEditor = std::function<ModalResult(Delegate& delegate, const std::shared_ptr<Item>& item, const Request& request)>;
    // Shows the shared editor on the item, live, with the delegate told of its changes.
    using SharedEditor = std::function<void(Delegate* delegate, const std::shared_ptr<Item>& item)>;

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

class TavBrushPresetItem;
class TavColorPresetItem;
class TavGradientPresetItem;
class TavImagePresetItem;
class TLBrushEditorDelegate;
class TLColorEditorDelegate;
class TLGradientEditorDelegate;
class TLImageEditorDelegate;

// What the image and pattern editors are opened with: the pattern editor works on the patterns
// library, the image editor on the stamp images.
struct TLImageEditorRequest {
    bool pattern = false;
    bool invert = false;
    // The button's frame, global; empty for none.
    TavRect sourceFrame;
};

// The colour and gradient editors open next to the button's frame (global, empty for none). The
// shared pattern editor, shown on no item, edits a copy of the current pattern; the brush editor
// edits the brush object itself.
using TLColorEditors = TLEditorOpeners<TLColorEditorDelegate, TavColorPresetItem, TavRect>;
using TLGradientEditors = TLEditorOpeners<TLGradientEditorDelegate, TavGradientPresetItem, TavRect>;
using TLImageEditors = TLEditorOpeners<TLImageEditorDelegate, TavImagePresetItem, TLImageEditorRequest>;
using TLBrushEditors = TLEditorOpeners<TLBrushEditorDelegate, TavBrushPresetItem, TavRect>;
