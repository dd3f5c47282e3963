/*
 * Plays a list of storages as numbered images, forwards and optionally back again, and feeds them
 * to an animated PNG or GIF writer. imageCount fixes the length and enumerateWithBlock walks the
 * same range, rendering a storage only when it differs from the one before.
 */
#include "ui/dialogs/TLAnimationFrameSequence.h"

#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavStorageImages.h"
#include "model/documents/TLVideoManager.h"
#include "model/timelapse/TavAnimatedGIFWriter.h"
#include "model/timelapse/TavAnimatedPNGWriter.h"
#include "platform/TLSettings.h"

#include <algorithm>

TLAnimationFrameSequence::TLAnimationFrameSequence(QList<std::shared_ptr<TavStorage2>> entries, QString colorProfile, bool autoreverse, bool webResolution)
    : m_entries(std::move(entries)), m_colorProfile(std::move(colorProfile)), m_autoreverse(autoreverse), m_webResolution(webResolution)
{
}

TLAnimationFrameSequence TLAnimationFrameSequence::withAnimationSettings(QList<std::shared_ptr<TavStorage2>> entries, QString colorProfile, bool webResolution)
{
    return TLAnimationFrameSequence(std::move(entries), std::move(colorProfile), TLSettings::boolForKey(TLSettingsAnimationEditorAutoreverse), webResolution);
}

// A stored rate of 0 or less is raised to 1.
int TLAnimationFrameSequence::framesPerSecondSetting() { return std::max(1, int(TLSettings::integerForKey(TLSettingsAnimationEditorFPS))); }

int TLAnimationFrameSequence::imageCount() const
{
    const int n = int(m_entries.size());
    // Four entries give 7 images with autoreverse and one entry gives 1. The test for n > 0 keeps
    // an empty list at 0 instead of -1.
    return m_autoreverse && n > 0 ? 2 * n - 1 : n;
}

void TLAnimationFrameSequence::enumerateWithBlock(const Block& block) const
{
    const int n = int(m_entries.size());
    // A plain pointer is enough for the comparison, as m_entries keeps the storages alive
    // throughout.
    const TavStorage2* shown = nullptr;
    QImage picture;
    for (int index = 0; index < imageCount(); ++index) {
        // Past the end the index is mirrored about the last entry: with n = 4, indexes 4, 5 and 6
        // give entries 2, 1 and 0.
        const int entry = index < n ? index : 2 * (n - 1) - index;
        const std::shared_ptr<TavStorage2>& storage = m_entries[entry];
        if (!storage) continue;
        if (storage.get() != shown) {
            // Lets go of the old picture before the next is made, so two large ones need not be in
            // memory together.
            picture = QImage();
            picture = TLVideoManager::scaleImageAccordingToAnimationResolutionRequirementsWebResolution(
                TavStorageImages::getOSImageWithColorProfileName(*storage, m_colorProfile), m_webResolution);
            shown = storage.get();
        }
        block(picture, index);
    }
}

std::optional<TavError> TLAnimationFrameSequence::writeAnimatedImageOfKindToPathFramesPerSecond(ImageKind kind, const QString& path,
                                                                                                int framesPerSecond) const
{
    // The writer takes the image count at creation, before any image is added. Both branches are
    // converted to the base pointer so that the conditional has one type.
    const std::unique_ptr<TavAnimatedImageWriter> writer =
        kind == ImageKind::AnimatedPNG
            ? std::unique_ptr<TavAnimatedImageWriter>(TavAnimatedPNGWriter::createWithPathImageCountFramesPerSecond(path, imageCount(), framesPerSecond))
            : std::unique_ptr<TavAnimatedImageWriter>(TavAnimatedGIFWriter::createWithPathImageCountFramesPerSecond(path, imageCount(), framesPerSecond));
    enumerateWithBlock([&writer](const QImage& image, int) { writer->addImage(image); });
    return writer->finalize();
}
