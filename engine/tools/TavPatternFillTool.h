#pragma once
// The pattern fill tool (type 23): the fill tool with the tool's pattern, repeated at its "scale",
// in place of a colour.

#include "engine/tools/TavFillTool.h"

class TavPatternPresetItem;

class TavPatternFillTool : public TavToolKind<TavPatternFillTool, TavFillTool> {
    TAV_PRESET_ITEM_CLASS()

public:
    static constexpr qint64 kType = 23;
    static constexpr TavToolAnswers kAnswers{.type = kType, .controllerName = "TLPatternFillToolController",
                                             .drawableClass = "TavPatternFillDrawable", .needsColor = false};
    bool needsPattern() const override { return true; }

    std::shared_ptr<TavPresetItem> patternItem() const override;
    void setPatternItem(const std::shared_ptr<TavPresetItem>& item) override;
    void propertyChanged(const QString& key) override;

protected:
    TavPatternFillTool() = default;
    void buildProperties() override;
    // The scale and the pattern.
    void updateKindParametersOfDrawable(TavFillDrawable& drawable) override;

private:
    std::shared_ptr<TavPatternPresetItem> m_pattern;
};
