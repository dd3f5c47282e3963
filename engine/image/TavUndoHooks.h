#pragma once
// Calls the undo/redo hooks of the step protocol around every undo and redo of the active image:
// before one, the details to restore are taken from the step (startUndo / startRedo); after it,
// while the manager is still undoing (redoing), the active image applies them
// (finishToUndoOrRedoWithImage). Undo managers of other documents or tools, and undos that only
// take back a step to merge with it (the removing flag), are left alone. The hooks run while the
// object returned by create is alive; the application shell owns it.

#include <memory>

class TavImage3;
class TavNotification;

class TavUndoHooks : public std::enable_shared_from_this<TavUndoHooks> {
public:
    static std::shared_ptr<TavUndoHooks> create();

private:
    TavUndoHooks() = default;
    void willUndo(const TavNotification& notification);
    void willRedo(const TavNotification& notification);
    void didUndoOrRedo(const TavNotification& notification);
    // The active image when the notification comes from its undo manager and no step is being
    // removed; null otherwise.
    static std::shared_ptr<TavImage3> activeImageOfSender(const TavNotification& notification);
};
