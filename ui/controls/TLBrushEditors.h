#pragma once
// How a brush button reaches the brush editor, which lives on the floors above the controls: the
// application controller installs the opener of its one standalone editor window. Without an
// installed opener a click opens nothing. Main thread only.

#include <functional>
#include <memory>

class TavBrushPresetItem;
class TLBrushEditorDelegate;

class TLBrushEditors {
public:
    // Shows the shared editor on the brush object itself, with the delegate told of its changes.
    using SharedEditor = std::function<void(TLBrushEditorDelegate* delegate, const std::shared_ptr<TavBrushPresetItem>& brush)>;

    static void installSharedEditor(SharedEditor editor) { sharedEditorSlot() = std::move(editor); }
    static const SharedEditor& sharedEditor() { return sharedEditorSlot(); }

private:
    static SharedEditor& sharedEditorSlot()
    {
        static SharedEditor editor;
        return editor;
    }
};
