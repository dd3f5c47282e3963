/*
 * Stores the layer state before and after a step inside the step's action name, so the state
 * travels with the step on the undo and redo stacks. prepareToUndo captures the "before" state,
 * and finalizeUndoWithTitleImageAuxData adds the "after" state and writes both as JSON. When the
 * step is undone or redone, startUndo or startRedo parses the top name and parks one of the two
 * states until finishToUndoOrRedoWithImage gives it to the image. All of this passes through one
 * static ProcessState, so opening and closing calls must balance.
 */
#include "engine/image/TavUndoManagerDetails.h"

#include "engine/gpu/TavDocumentControllerInterface.h"
#include "engine/image/TavImage3.h"
#include "platform/TavUndoManager.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {
struct ProcessState {
    int nestingCounter = 0;
    std::optional<QString> pendingActionName;
    std::optional<QVariantMap> capturedDetails;
    std::optional<QVariantMap> detailsToRestore;
    bool removing = false;
};

ProcessState& state()
{
    static ProcessState s;
    return s;
}

QString titleOf(const QString& actionName)
{
    const auto dict = details::dictFromJSONString(actionName);
    // A plain name is its own title; a JSON name without "title" gives an empty string instead of
    // the raw JSON.
    if (!dict) return actionName;
    return dict->value(QStringLiteral("title")).toString();
}

// The object under key in the JSON action name; none when the name is not JSON or has no object there.
std::optional<QVariantMap> objectOf(const QString& actionName, const QString& key)
{
    const auto dict = details::dictFromJSONString(actionName);
    if (!dict) return std::nullopt;
    const auto it = dict->constFind(key);
    // Nested JSON objects arrive as QVariantMap; a string, number or array under the key counts as
    // absent.
    if (it == dict->constEnd() || it->typeId() != QMetaType::QVariantMap) return std::nullopt;
    return it->toMap();
}

std::optional<QVariantMap> auxDataOf(const QString& actionName)
{
    return objectOf(actionName, QStringLiteral("auxData"));
}
}  // namespace

namespace details {

void prepareToUndo(TavUndoManager& undoManager)
{
    auto image = TavDocumentControllerInterface::currentActiveImage();
    if (image && image->undoManager().get() != &undoManager) image.reset();
    prepareToUndo(undoManager, image);
}

void prepareToUndo(TavUndoManager& undoManager, const std::shared_ptr<TavImage3>& image)
{
    if (!undoManager.isUndoRegistrationEnabled()) return;
    ProcessState& s = state();
    if (s.nestingCounter == 0) {
        // While undoing or redoing, the step being registered is the reverse of the current one
        // and takes over its name. A step holding before A and after B thus gives a redo entry
        // that also holds A and B, and startRedo finds B there.
        if (undoManager.isUndoing())
            s.pendingActionName = undoManager.undoActionName();
        else if (undoManager.isRedoing())
            s.pendingActionName = undoManager.redoActionName();
        else
            s.pendingActionName.reset();
        // Taken before the change is made. Without an image the slot is cleared, so a capture left
        // by an earlier step cannot end up in this one.
        if (image)
            s.capturedDetails = image->undoDetails();
        else
            s.capturedDetails.reset();
    }
    ++s.nestingCounter;
}

bool isPreparedToUndo(TavUndoManager&)
{
    return state().nestingCounter > 0;
}

void finalizeUndoWithTitleImageAuxData(TavUndoManager& undoManager, const QString& title, const std::shared_ptr<TavImage3>& image,
                                       const std::optional<QVariantMap>& auxData)
{
    // Registration must be in the same state here as at the matching prepareToUndo, or the counter
    // no longer balances.
    if (!undoManager.isUndoRegistrationEnabled()) return;
    ProcessState& s = state();
    // Two nested pairs count 1, 2 and back; the inner close sees 2 and only decrements, the outer
    // sees 1 and sets the name.
    if (s.nestingCounter == 1) {
        if (s.pendingActionName)
            undoManager.setActionName(*s.pendingActionName);
        else
            undoManager.setActionName(JSONWithTitleImageAuxData(undoManager, title, image, auxData));
        s.pendingActionName.reset();
    }
    --s.nestingCounter;
}

QString JSONWithTitleImageAuxData(TavUndoManager&, const QString& title, const std::shared_ptr<TavImage3>& image,
                                  const std::optional<QVariantMap>& auxData)
{
    ProcessState& s = state();
    QVariantMap dict;
    // Tests for null, not empty: QString() leaves the key out, while an empty non-null title is
    // written as "".
    if (!title.isNull()) dict.insert(QStringLiteral("title"), title);
    const QVariantMap now = image ? image->undoDetails() : QVariantMap();
    // The capture is used once. Without it both entries hold the image's present state.
    if (s.capturedDetails) {
        dict.insert(QStringLiteral("undoDetails"), *s.capturedDetails);
        s.capturedDetails.reset();
    } else {
        dict.insert(QStringLiteral("undoDetails"), now);
    }
    dict.insert(QStringLiteral("redoDetails"), now);
    if (auxData) dict.insert(QStringLiteral("auxData"), *auxData);
    return QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(dict)).toJson(QJsonDocument::Compact));
}

std::optional<QVariantMap> dictFromJSONString(const QString& text)
{
    if (text.isEmpty()) return std::nullopt;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
    // A plain title fails to parse; a top-level array parses but is refused as well.
    if (error.error != QJsonParseError::NoError || !doc.isObject()) return std::nullopt;
    return doc.object().toVariantMap();
}

QString undoTitle(TavUndoManager& undoManager)
{
    return titleOf(undoManager.undoActionName());
}

QString redoTitle(TavUndoManager& undoManager)
{
    return titleOf(undoManager.redoActionName());
}

std::optional<QVariantMap> undoAuxData(TavUndoManager& undoManager)
{
    return auxDataOf(undoManager.undoActionName());
}

std::optional<QVariantMap> redoAuxData(TavUndoManager& undoManager)
{
    return auxDataOf(undoManager.redoActionName());
}

std::optional<QVariantMap> undoDetails(TavUndoManager& undoManager)
{
    return objectOf(undoManager.undoActionName(), QStringLiteral("undoDetails"));
}

std::optional<QVariantMap> redoDetails(TavUndoManager& undoManager)
{
    return objectOf(undoManager.redoActionName(), QStringLiteral("redoDetails"));
}

void startUndo(TavUndoManager& undoManager)
{
    // Must run before the undo, while the step is still on top of the undo stack. A plain action
    // name stores none.
    state().detailsToRestore = undoDetails(undoManager);
}

void startRedo(TavUndoManager& undoManager)
{
    state().detailsToRestore = redoDetails(undoManager);
}

void finishToUndoOrRedoWithImage(TavUndoManager&, const std::shared_ptr<TavImage3>& image)
{
    ProcessState& s = state();
    // The image is called even when there are no details, and receives an empty optional.
    if (image) image->updateFromUndoDetails(s.detailsToRestore);
    s.detailsToRestore.reset();
}

void startRemovingUndo(TavUndoManager&)
{
    // A flag, not a counter: the first finishRemovingUndo ends the removal however many starts
    // came before.
    state().removing = true;
}

void finishRemovingUndo(TavUndoManager&)
{
    state().removing = false;
}

bool isRemovingUndo(TavUndoManager&)
{
    return state().removing;
}

bool isRemovingUndo()
{
    return state().removing;
}

}  // namespace details
