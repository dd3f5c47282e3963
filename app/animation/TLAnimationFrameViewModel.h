#pragma once
// One frame of the animation strip: its top-level layer, and what the strip shows of it, read
// from the layer each time it is asked (nothing is cached here).

#include <QImage>

#include <memory>

class TavMerger;

class TLAnimationFrameViewModel {
public:
    // The thumbnail's size in points.
    static constexpr double kThumbnailSide = 50;

    explicit TLAnimationFrameViewModel(std::shared_ptr<TavMerger> merger) : m_merger(std::move(merger)) {}

    const std::shared_ptr<TavMerger>& merger() const { return m_merger; }
    // The layer's animation thumbnail at the screen's scale on a clear background.
    QImage thumbnail() const;
    // "animationFrameDuration", truncated to a whole number.
    unsigned frameDuration() const;

private:
    std::shared_ptr<TavMerger> m_merger;
};
