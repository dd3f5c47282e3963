#pragma once
// The eraser tool's drawable: painted like the paint drawable, merged with the erase operation.
// It always erases, so it ignores the transparency lock when the user's setting says so, and on a
// layer mask that is not over another mask the merge paints black instead of clearing.
// Registered by name as "TavEraserDrawable".

#include "engine/drawables/TavPaintDrawable.h"

class TavEraserDrawable : public TavPaintDrawable {
public:
    static std::shared_ptr<TavDrawable3> newEraserDrawable();
    Ptr makeEmpty() const override { return newEraserDrawable(); }

    // The paint drawable's parameters, then the merge operation's "paintBlack".
    void updateOperationsParameters() override;

protected:
    TavEraserDrawable() : TavPaintDrawable(TavPaintDrawableKind::Eraser) {}
};
