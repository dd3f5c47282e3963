#pragma once
// The bucket (type 7): fills with the tool's colour.

#include "engine/tools/TavSomeFillTool.h"

class TavColorPresetItem;

class TavBucketFillTool : public TavSomeFillTool {
    TAV_PRESET_ITEM_CLASS()

public:
    static constexpr qint64 kType = 7;
    qint64 type() const override { return kType; }
    QString controllerName() const override { return QStringLiteral("TLBucketFillToolController"); }
    QString iconName() const override { return QStringLiteral("ToolBucket"); }
    QString shortcut() const override { return QStringLiteral("G"); }
    QString drawableClass() const override { return QStringLiteral("TavBucketDrawable"); }
    bool needsColor() const override { return true; }

    std::shared_ptr<TavPresetItem> colorItem() const override;
    void setColorItem(const std::shared_ptr<TavPresetItem>& item) override;
    const std::shared_ptr<TavColorPresetItem>& color() const { return m_color; }

    // The base's options, then the fill colour.
    void updateParametersOfDrawable(const std::shared_ptr<TavMerger>& drawable) override;

protected:
    TavBucketFillTool() = default;

private:
    std::shared_ptr<TavColorPresetItem> m_color;
};
