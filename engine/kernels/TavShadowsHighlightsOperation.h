#pragma once
// Lifts or sinks the dark tones by "shadows", then the bright tones by "highlights".

#include "engine/kernels/TavColorOperation.h"

class TavShadowsHighlightsOperation : public TavColorOperation {
protected:
    friend class TavOperation2;
    TavShadowsHighlightsOperation() = default;
    void init() override;
};
