#pragma once
// What the selection mask asks of the document's selection facade, which lives on a higher floor:
// the editing handles of the active shape-selection tool, kept with each undo step of the mask and
// handed back when the step is undone or redone. Main thread only.

#include <QVariantMap>

#include <optional>

class TavSelectableDelegate {
public:
    virtual ~TavSelectableDelegate() = default;
    // The handles before the edit in progress, and now; nothing while no such tool is active.
    virtual std::optional<QVariantMap> oldEditingHelpersDictionary() const = 0;
    virtual std::optional<QVariantMap> editingHelpersDictionary() const = 0;
    virtual void setEditingHelpersFromDictionary(const QVariantMap& dictionary) = 0;
    // The active tool drops its shape handles.
    virtual void removeEditingHelpersIfNecessary() = 0;
};
