/*
 * Declares a fill tool whose one addition to its base is a shared colour preset, described to the
 * tool framework by a constant table of answers and passed on whenever a drawable's parameters are
 * updated.
 */
#pragma once
// The bucket (type 7): fills with the tool's colour.

#include "engine/tools/TavSomeFillTool.h"
#include "engine/tools/TavToolKind.h"

class TavColorPresetItem;

class TavBucketFillTool : public TavToolKind<TavBucketFillTool, TavSomeFillTool> {
    TAV_PRESET_ITEM_CLASS()

public:
    static constexpr qint64 kType = 7;
    static constexpr TavToolAnswers kAnswers{.type = kType, .shortcut = "G", .iconName = "ToolBucket",
                                             .controllerName = "TLBucketFillToolController",
                                             .drawableClass = "TavBucketDrawable", .needsColor = true};

    std::shared_ptr<TavPresetItem> colorItem() const override;
    void setColorItem(const std::shared_ptr<TavPresetItem>& item) override;
    // The same object as colorItem(), but with its concrete type and without copying the pointer.
    const std::shared_ptr<TavColorPresetItem>& color() const { return m_color; }

    // The base's options, then the fill colour.
    void updateParametersOfDrawable(const std::shared_ptr<TavMerger>& drawable) override;

protected:
    TavBucketFillTool() = default;

private:
    // Starts out null, until setColorItem supplies a colour.
    std::shared_ptr<TavColorPresetItem> m_color;
};
