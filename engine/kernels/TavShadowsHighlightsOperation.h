#pragma once
// Lifts or sinks the dark tones by "shadows", then the bright tones by "highlights".

#include "engine/kernels/TavChannelTableOperation.h"

class TavShadowsHighlightsOperation : public TavChannelTableOperation {
protected:
    friend class TavOperation2;
    TavShadowsHighlightsOperation() = default;
    void init() override;
    float channelValue(int channel, float value) const override;
};
