#pragma once
// The images of an exported frame animation. Its entries are the animation's frame ticks, one
// storage per tick (a frame of duration d is d ticks of one storage, layers marked always visible
// composited in). The sequence gives entry 0 to n - 1 and, with autoreverse, n - 2 back to 0
// after them: n images, or 2n - 1 (the last entry is not repeated at the turn). Each image is the
// storage's picture in the document's colour profile, fitted by the animation rule (480 × 480 for
// the web, else 2048 × 2048 for pictures with a side above 4096). Ticks of one storage in a row
// share one picture; no more than one picture is alive at a time. Main thread only.

#include "platform/TavError.h"

#include <QImage>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class TavStorage2;

class TLAnimationFrameSequence {
public:
    enum class ImageKind { AnimatedPNG, AnimatedGIF };
    using Block = std::function<void(const QImage& image, int index)>;

    TLAnimationFrameSequence(QList<std::shared_ptr<TavStorage2>> entries, QString colorProfile, bool autoreverse, bool webResolution);
    // The animation settings: "TLSettingsAnimationEditorAutoreverse" decides the way back.
    static TLAnimationFrameSequence withAnimationSettings(QList<std::shared_ptr<TavStorage2>> entries, QString colorProfile, bool webResolution);
    // "TLSettingsAnimationEditorFPS", at least 1.
    static int framesPerSecondSetting();

    int imageCount() const;
    void enumerateWithBlock(const Block& block) const;
    // An animated PNG or GIF of the images at fps, looping endlessly, written in one step; the
    // write error 512 for a sequence without images or a file that cannot be completed.
    std::optional<TavError> writeAnimatedImageOfKindToPathFramesPerSecond(ImageKind kind, const QString& path, int framesPerSecond) const;

private:
    QList<std::shared_ptr<TavStorage2>> m_entries;
    QString m_colorProfile;
    bool m_autoreverse;
    bool m_webResolution;
};
