#pragma once
// The pattern bucket (type 24): fills with the tool's pattern at its "scale", always with
// antialiased edges.

#include "engine/tools/TavSomeFillTool.h"
#include "engine/tools/TavToolKind.h"

class TavPatternPresetItem;

class TavPatternBucketFillTool : public TavToolKind<TavPatternBucketFillTool, TavSomeFillTool> {
    TAV_PRESET_ITEM_CLASS()

public:
    static constexpr qint64 kType = 24;
    static constexpr TavToolAnswers kAnswers{.type = kType, .shortcut = "G", .iconName = "ToolPatternBucket",
                                             .controllerName = "TLPatternBucketFillToolController",
                                             .drawableClass = "TavPatternBucketDrawable", .needsColor = false};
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
