#pragma once
// The streak blurs around a centre (radial and zoom): "centerX" and "centerY" in document pixels,
// which a pivot handle on the canvas shows. The handle receives every press on the canvas, so a
// press anywhere takes the centre there and a drag moves it; a centre typed in the window, or put
// back by a reset, moves the handle.

#include "engine/filters/blur/TavStreakBlurFilter.h"
#include "engine/kernels/TavFilterParameter.h"

class TavCentredBlurFilter : public TavStreakBlurFilter {
public:

    void addHelpers() override;
    void beginHandle(const std::shared_ptr<TavHandle>& handle) override;
    void moveHandle(const std::shared_ptr<TavHandle>& handle) override;
    // Stores the point as the centre, rounded to its tenth of a pixel and kept in its range.
    void moveCenterToLocation(TavPoint location);
    TavPoint center() const;
    void propertyChanged(const QString& key) override;
    void updateOperationsParameters() override;
    void cleanup() override;

    // The centre's rows over the document's sides from minimum to maximum sides, starting in the
    // middle of the document.
    static constexpr TavFilterParameter centerX(float minimum, float maximum)
    {
        return filterparameter::centre("centerX", "Center X", TavFilterSpan::Width, minimum, maximum, 0.5f);
    }
    static constexpr TavFilterParameter centerY(float minimum, float maximum)
    {
        return filterparameter::centre("centerY", "Center Y", TavFilterSpan::Height, minimum, maximum, 0.5f);
    }
    static inline const QString kCenterX = centerX(0, 1);
    static inline const QString kCenterY = centerY(0, 1);

protected:
    TavCentredBlurFilter() = default;

private:
    std::shared_ptr<TavHandle> m_centerHandle;
};
