#pragma once
// The step-description protocol of the undo manager (its `Details` additions): every step is opened with prepareToUndo and closed with
// finalizeUndoWithTitleImageAuxData, which names the step with a compact JSON text
// {"title", "undoDetails", "redoDetails", "auxData"}; nested pairs merge into the outermost one.
// The nesting counter, the pending name, the captured details and the removing flag are
// process-wide, shared by the undo managers of all documents, and used on the main thread only.

#include <QString>
#include <QVariantMap>

#include <memory>
#include <optional>

class TavImage3;
class TavUndoManager;

namespace details {

// Opens one nesting level of a step (nothing while registration is disabled). On the outermost
// level remembers the manager's current undo (redo) action name when it is undoing (redoing), and
// the undoDetails of the image that owns the manager.
void prepareToUndo(TavUndoManager& undoManager, const std::shared_ptr<TavImage3>& image);
// The same for the active image. When the active image does not own this manager (a command on a
// document being prepared, a background export), nothing is captured and the step's undoDetails
// are read from the image given when it closes, so another document's layers never leak in.
void prepareToUndo(TavUndoManager& undoManager);
// The nesting counter is above 0.
bool isPreparedToUndo(TavUndoManager& undoManager);
// Closes one nesting level (nothing while registration is disabled); closing the outermost level
// sets the action name: the remembered name when there is one, else JSONWithTitleImageAuxData.
void finalizeUndoWithTitleImageAuxData(TavUndoManager& undoManager, const QString& title, const std::shared_ptr<TavImage3>& image,
                                       const std::optional<QVariantMap>& auxData);
// The action-name JSON: {"title", "undoDetails" (captured, else the image's now), "redoDetails"
// (the image's now), "auxData" (only when given)}; compact, UTF-8.
QString JSONWithTitleImageAuxData(TavUndoManager& undoManager, const QString& title, const std::shared_ptr<TavImage3>& image,
                                  const std::optional<QVariantMap>& auxData);
// An action name parsed as a JSON object; none when it is not one.
std::optional<QVariantMap> dictFromJSONString(const QString& text);
// "title" of the step on top of the undo (redo) stack; the plain action name when it is not JSON.
QString undoTitle(TavUndoManager& undoManager);
QString redoTitle(TavUndoManager& undoManager);
// "auxData" of the step on top of the undo (redo) stack; none when not JSON or absent.
std::optional<QVariantMap> undoAuxData(TavUndoManager& undoManager);
std::optional<QVariantMap> redoAuxData(TavUndoManager& undoManager);

// "undoDetails" of the step on top of the undo stack / "redoDetails" of the step on top of the
// redo stack; none when its action name is not JSON or lacks them.
std::optional<QVariantMap> undoDetails(TavUndoManager& undoManager);
std::optional<QVariantMap> redoDetails(TavUndoManager& undoManager);

// The undo/redo hooks: before an undo (redo) of the active image the details to restore become the
// step's "before" ("after") layer state; after it the image applies them and they are cleared.
void startUndo(TavUndoManager& undoManager);
void startRedo(TavUndoManager& undoManager);
void finishToUndoOrRedoWithImage(TavUndoManager& undoManager, const std::shared_ptr<TavImage3>& image);

// The process-wide flag: an undo step is being taken back without effect.
void startRemovingUndo(TavUndoManager& undoManager);
void finishRemovingUndo(TavUndoManager& undoManager);
bool isRemovingUndo(TavUndoManager& undoManager);
bool isRemovingUndo();

}  // namespace details
