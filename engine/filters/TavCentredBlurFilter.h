#pragma once
// The streak blurs around a centre (radial and zoom): "centerX" and "centerY" in document pixels,
// which a pivot handle on the canvas shows. The handle receives every press on the canvas, so a
// press anywhere takes the centre there and a drag moves it; a centre typed in the window, or put
// back by a reset, moves the handle.

#include "engine/filters/TavStreakBlurFilter.h"

class TavCentredBlurFilter : public TavStreakBlurFilter {
public:
    static inline const QString kCenterX = QStringLiteral("centerX");
    static inline const QString kCenterY = QStringLiteral("centerY");

    void addHelpers() override;
    void beginHandle(const std::shared_ptr<TavHandle>& handle) override;
    void moveHandle(const std::shared_ptr<TavHandle>& handle) override;
    // Stores the point as the centre, rounded to its tenth of a pixel and kept in its range.
    void moveCenterToLocation(TavPoint location);
    TavPoint center() const;
    void propertyChanged(const QString& key) override;
    void updateOperationsParameters() override;
    void cleanup() override;

protected:
    TavCentredBlurFilter() = default;
    // "centerX" over x range and "centerY" over y range, both starting in the middle of the
    // document.
    void addCenter(float minimumX, float maximumX, float minimumY, float maximumY);

private:
    std::shared_ptr<TavHandle> m_centerHandle;
};
