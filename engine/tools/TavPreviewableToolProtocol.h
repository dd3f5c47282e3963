#pragma once
// What a hosting tool offers the preview button of its edit's window: while the button is held
// the picture shows without the effect (hidePreview), and with it again on release
// (showPreview). Both redraw the canvas before they return. Without a running edit they do
// nothing.

#include <memory>

class TavNode3;

class TavPreviewableToolProtocol {
public:
    virtual ~TavPreviewableToolProtocol() = default;
    virtual void showPreview() = 0;
    virtual void hidePreview() = 0;

protected:
    // After a switch: the effect's node renders afresh with re-read parameters, and the canvas
    // is redrawn at once. `invalidateParameters` is the edited object's.
    template<class Edited>
    static void redrawPreview(const std::shared_ptr<TavNode3>& node, Edited& edited)
    {
        dirtyAll(node);
        edited.invalidateParameters();
        refreshCanvasSynchronously();
    }

private:
    static void dirtyAll(const std::shared_ptr<TavNode3>& node);
    static void refreshCanvasSynchronously();
};
