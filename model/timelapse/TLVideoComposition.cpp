/*
 * Turns the output's time line into frame indexes and source times, and paints the layers over a
 * frame. The length of the movie is read from the last entry alone, so the entries have to be in
 * time order. Drawing works out each layer's opacity at the given time and paints from back to
 * front: the black fade, the credits, then the picture.
 */
#include "model/timelapse/TLVideoComposition.h"

#include <QFont>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// The credits' face: a light sans-serif.
QFont creditsFont(double size)
{
    QFont font(QStringLiteral("Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setWeight(QFont::Light);
    font.setPixelSize(std::max(1, int(std::lround(size))));
    return font;
}

}  // namespace

double TLVideoComposition::OpacityAnimation::opacityAt(double time) const
{
    // A duration of 0 makes a step: `from` up to and including begin, `to` after it. From 1 to 0
    // with begin 2 and duration 4, time 3 gives 0.75.
    if (time <= begin) return from;
    if (duration <= 0 || time >= begin + duration) return to;
    return from + (to - from) * (time - begin) / duration;
}

double TLVideoComposition::duration() const
{
    if (entries.empty()) return 0;
    return entries.back().insertionTime + entries.back().targetDuration;
}

int64_t TLVideoComposition::frameCount() const
{
    return std::llround(duration() * framesPerSecond);
}

int64_t TLVideoComposition::firstFrameOfEntry(size_t index) const
{
    return std::llround(entries[index].insertionTime * framesPerSecond);
}

double TLVideoComposition::sourceTimeInEntry(const Entry& entry, double time)
{
    if (entry.targetDuration <= 0) return 0;
    // A 10 s source played over 2 s from output time 5: output time 5.5 falls at 0.5 × 10 / 2 =
    // 2.5 s.
    return (time - entry.insertionTime) * entry.sourceDuration / entry.targetDuration;
}

void TLVideoComposition::drawAnimationToolOverFrame(QImage& frame, double time) const
{
    if (!animationTool) return;
    const AnimationTool& tool = *animationTool;
    QPainter painter(&frame);
    const double videoOpacity = tool.videoOpacity.opacityAt(time);
    if (videoOpacity < 1) {
        // Black at the complement makes the fade: a video opacity of 0.25 puts black over the
        // frame at 0.75.
        painter.setOpacity(1 - videoOpacity);
        painter.fillRect(frame.rect(), Qt::black);
    }
    if (tool.drawsCredits) {
        const double creditsOpacity = tool.creditsOpacity.opacityAt(time);
        if (creditsOpacity > 0) drawCredits(painter, creditsOpacity);
    }
    const double pictureOpacity = tool.pictureOpacity.opacityAt(time);
    if (!tool.picture.isNull() && pictureOpacity > 0) {
        // The painter still has the opacity of the layer before, so each layer sets its own.
        painter.setOpacity(pictureOpacity);
        painter.drawImage(QPointF(0, frame.height() - tool.picture.height()), tool.picture);
    }
}

void TLVideoComposition::drawCredits(QPainter& painter, double opacity) const
{
    const double height = painter.device()->height();
    painter.setOpacity(opacity);
    painter.setPen(Qt::white);
    for (const TextLayer& layer : animationTool->credits) {
        painter.setFont(creditsFont(layer.fontSize));
        // From movie coordinates (y upwards) to the image's (y downwards).
        const QRectF box(layer.frame.x(), height - layer.frame.y() - layer.frame.height(), layer.frame.width(), layer.frame.height());
        painter.drawText(box, Qt::AlignCenter, layer.text);
    }
}
