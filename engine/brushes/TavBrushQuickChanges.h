#pragma once
// Where a brush saves its quick changes (size and the parameters the brushes library follows)
// when it or its main tip changes. The brushes library lives above the brushes and installs itself
// here; with none installed nothing is saved.

#include <QStringList>

#include <memory>

class TavBrushPresetItem;

class TavBrushQuickChanges {
public:
    virtual ~TavBrushQuickChanges() = default;
    virtual QStringList quickChangesParameterKeys() const = 0;
    virtual void saveQuickChangesSizeForBrush(const std::shared_ptr<TavBrushPresetItem>& brush) = 0;
    virtual void saveQuickChangesParametersForBrushKey(const std::shared_ptr<TavBrushPresetItem>& brush, const QString& key) = 0;

    // The installed library; null when none.
    static std::shared_ptr<TavBrushQuickChanges> library();
    static void setLibrary(std::shared_ptr<TavBrushQuickChanges> library);
};
