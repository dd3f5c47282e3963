#pragma once
// What a merged movie is made of: movie files laid one after the other on the output's time line,
// each played over its own span (sped up or held), fitted into one frame size, and the layers
// drawn over the frames (the finished picture, the end credits and the fade of the video), each
// with an opacity that changes over the output time.
//
// Layer frames are in movie coordinates: origin at the bottom left, y upwards.

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

class QPainter;

class TLVideoComposition {
public:
    struct Entry {
        QString file;
        // Seconds on the output's time line where the file starts, and how long it lasts there.
        double insertionTime = 0;
        double targetDuration = 0;
        // Seconds of the source played over the target duration; past its end the last frame holds.
        double sourceDuration = 0;
        // A source pixel (x, y) lands on (x × scale + translation.x, y × scale + translation.y).
        double scale = 1;
        QPointF translation;
    };

    // `from` until `begin`, `to` from begin + duration on, linear between.
    struct OpacityAnimation {
        double from = 1;
        double to = 1;
        double begin = 0;
        double duration = 0;
        double opacityAt(double time) const;
    };

    struct TextLayer {
        QString text;
        QRectF frame;
        double fontSize = 0;
    };

    // The layers over the video: the video itself (its opacity fades it to black), the credits
    // (white text on black) and the picture at the bottom left at its own size.
    struct AnimationTool {
        OpacityAnimation videoOpacity;
        bool drawsCredits = false;
        std::vector<TextLayer> credits;
        OpacityAnimation creditsOpacity;
        QImage picture;
        OpacityAnimation pictureOpacity;
    };

    std::vector<Entry> entries;
    QSize renderSize;
    // Every output frame lasts 1 / framesPerSecond s.
    int framesPerSecond = 30;
    std::optional<AnimationTool> animationTool;

    // Seconds: the end of the last entry.
    double duration() const;
    int64_t frameCount() const;
    // The first output frame of the entry: time is turned into frame indexes once, here.
    int64_t firstFrameOfEntry(size_t index) const;
    // Where the output time falls in the entry's source, in seconds.
    static double sourceTimeInEntry(const Entry& entry, double time);

    // Draws the layers of the animation tool over a frame of the render size at that time.
    void drawAnimationToolOverFrame(QImage& frame, double time) const;

private:
    void drawCredits(QPainter& painter, double opacity) const;
};
