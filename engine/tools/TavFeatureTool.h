#pragma once
// The feature tool (type 14): the pseudo-tool that holds the canvas while a document feature
// runs. Taking another tool cancels the running feature; its window then ends the session.

#include "engine/tools/TavSessionHostTool.h"
#include "engine/tools/TavToolKind.h"

class TavFeatureTool : public TavToolKind<TavFeatureTool, TavSessionHostTool> {
    TAV_PRESET_ITEM_CLASS()

public:
    static constexpr qint64 kType = 14;
    static constexpr TavToolAnswers kAnswers{.type = kType, .saveAllowedWhenActive = false};

protected:
    TavFeatureTool() = default;

private:
    void closeSession(TavImage3& image) override;
};
