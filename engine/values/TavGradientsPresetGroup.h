#pragma once
// A group of gradients: duplicates allowed, gradients of Photoshop gradient files added in one
// change, and every change announced as a change of the gradients library
// ("TavPresetGroupChangedNotification" with the library as object).

#include "engine/presets/TavPresetGroup.h"

#include <QVariantList>

class TavGradientsPresetGroup : public TavPresetGroup {
    friend class TavPresetGroup;

public:
    bool duplicatesAllowed() const override { return true; }
    bool useOptimizedSaving() const override { return false; }
    void groupChanged() override;

    // The gradients of a gradient file's dictionaries that the gradient item accepts, in order.
    static QList<std::shared_ptr<TavPresetItem>> gradientsFromArrayGRD(const QVariantList& gradients);
    // Adds those gradients as one change; answers how many were added.
    int addItemsFromArrayGRD(const QVariantList& gradients) { return addGradients(gradientsFromArrayGRD(gradients)); }
    int addGradients(const QList<std::shared_ptr<TavPresetItem>>& gradients);

protected:
    using TavPresetGroup::TavPresetGroup;
};
