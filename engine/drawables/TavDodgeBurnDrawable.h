#pragma once
// The dodge and burn tools' drawable: dabs drawn as coverage like the paint drawable's, merged
// with the dodge-burn operation for the tool and tone range, each dab weakened by a factor of that
// range unless colours are protected. Registered by name as "TavDodgeBurnDrawable".

#include "engine/drawables/TavPaintDrawable.h"

class TavDodgeBurnDrawable : public TavPaintDrawable {
public:
    static std::shared_ptr<TavDrawable3> newDodgeBurnDrawable();
    Ptr makeEmpty() const override { return newDodgeBurnDrawable(); }

    bool protectColors() const { return m_protectColors; }
    void setProtectColors(bool value) override { m_protectColors = value; }
    // 1-4 dodge, 5-8 burn the shadows, midtones, highlights or all tones.
    int64_t adjustMode() const { return m_adjustMode; }
    void setAdjustMode(int64_t value) override { m_adjustMode = value; }
    float flowFactorFromMode() const { return TavPaintDrawableSettings::flowFactorFromMode(m_adjustMode, m_protectColors); }

    void updateFromToolPropertiesWithSecondBrush(bool secondBrush) override;
    void updateFromStrokePropertiesFinalizeNodeSecondBrush(const TavPaintStroke& stroke, const std::shared_ptr<TavNode3>& finalizeNode,
                                                           bool secondBrush) override;

protected:
    TavDodgeBurnDrawable() : TavPaintDrawable(TavPaintDrawableKind::DodgeBurn) {}

private:
    bool m_protectColors = false;
    int64_t m_adjustMode = 0;
};
