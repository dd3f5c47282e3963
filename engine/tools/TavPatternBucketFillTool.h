#pragma once
// The pattern bucket (type 24): fills with the tool's pattern at its "scale", always with
// antialiased edges.

#include "engine/tools/TavSomeFillTool.h"

class TavPatternPresetItem;

class TavPatternBucketFillTool : public TavSomeFillTool {
    TAV_PRESET_ITEM_CLASS()

public:
    static constexpr qint64 kType = 24;
    qint64 type() const override { return kType; }
    QString controllerName() const override { return QStringLiteral("TLPatternBucketFillToolController"); }
    QString iconName() const override { return QStringLiteral("ToolPatternBucket"); }
    QString shortcut() const override { return QStringLiteral("G"); }
    QString drawableClass() const override { return QStringLiteral("TavPatternBucketDrawable"); }
    bool needsColor() const override { return false; }
    bool needsPattern() const override { return true; }

    std::shared_ptr<TavPresetItem> patternItem() const override;
    void setPatternItem(const std::shared_ptr<TavPresetItem>& item) override;

    // The base's options, then the scale, the pattern and the antialiased edge.
    void updateParametersOfDrawable(const std::shared_ptr<TavMerger>& drawable) override;

protected:
    TavPatternBucketFillTool() = default;
    void buildProperties() override;

private:
    std::shared_ptr<TavPatternPresetItem> m_pattern;
};
