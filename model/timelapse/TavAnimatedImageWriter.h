#pragma once
// An animated picture file written one image at a time: every image shows for 1/fps s and the
// animation loops endlessly. The number of images is told up front; a file that did not get all
// of them is no animation, and finalize reports the write error 512.

#include "platform/TavError.h"

#include <QImage>

#include <optional>

class TavAnimatedImageWriter {
public:
    virtual ~TavAnimatedImageWriter() = default;
    // The next image; every image has the first one's size. The first failure is kept.
    virtual void addImage(const QImage& image) = 0;
    // Completes the file; nothing on success.
    virtual std::optional<TavError> finalize() = 0;

    static TavError writeError(const QString& reason) { return TavError{TavError::kCocoaDomain, 512, reason}; }
};
