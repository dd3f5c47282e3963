#pragma once
// The liquify preview; the merge wiring recognises it by its kind. Until the liquify resampling
// exists its transform node passes the layer through, so the layer shows its own pixels.

#include "engine/layers/TavTransformable2.h"

class TavElastifyTrans : public TavTransformable2 {
public:
    static Ptr newEmpty();
    Ptr makeEmpty() const override { return newEmpty(); }
    QString transformOperationClass() const override { return QStringLiteral("TavPassthroughOperation"); }
    bool clipToSelection() const override { return true; }

protected:
    TavElastifyTrans() = default;
};
