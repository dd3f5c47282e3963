#pragma once
// The sponge tool's drawable: dabs drawn as coverage like the paint drawable's at a third of
// their flow, merged with the sponge operation in the tool's mode. Registered by name as
// "TavSpongeDrawable".

#include "engine/drawables/TavPaintDrawable.h"

class TavSpongeDrawable : public TavPaintDrawable {
public:
    static std::shared_ptr<TavDrawable3> newSpongeDrawable();
    Ptr makeEmpty() const override { return newSpongeDrawable(); }

    // 1 desaturate, 2 saturate, 3 devibrance, 4 vibrance.
    int64_t spongeMode() const { return m_spongeMode; }
    void setSpongeMode(int64_t value) override { m_spongeMode = value; }

    void updateFromToolPropertiesWithSecondBrush(bool secondBrush) override;
    void updateFromStrokePropertiesFinalizeNodeSecondBrush(const TavPaintStroke& stroke, const std::shared_ptr<TavNode3>& finalizeNode,
                                                           bool secondBrush) override;

protected:
    TavSpongeDrawable() : TavPaintDrawable(TavPaintDrawableKind::Sponge) {}

private:
    int64_t m_spongeMode = 0;
};
