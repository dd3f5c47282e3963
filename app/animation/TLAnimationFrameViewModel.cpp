/*
 * Gets a frame's thumbnail and duration from its merger, at the primary screen's pixel ratio or at
 * scale 1 without a screen.
 */
#include "app/animation/TLAnimationFrameViewModel.h"

#include "engine/layers/TavMerger.h"
#include "engine/properties/TavProperties.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

QImage TLAnimationFrameViewModel::thumbnail() const
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double scale = screen ? screen->devicePixelRatio() : 1.0;
    return m_merger->animationThumbnailWithSizeScaleBgColor(TavSize(kThumbnailSide, kThumbnailSide), scale, TavColor(0, 0, 0, 0));
}

unsigned TLAnimationFrameViewModel::frameDuration() const
{
    // A stored 2.9 gives 2 and 0.5 gives 0, so callers must expect 0.
    return unsigned(std::trunc(m_merger->properties()->floatForKey(TavMerger::kAnimationFrameDurationKey)));
}
