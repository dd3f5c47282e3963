#pragma once
// The thumbnail and the preview of a zipped document, drawn from the pictures the application
// saved inside it and written as PNG files. Each call stands alone: the archive is read in
// memory, no helper process runs and no temporary folder is made.

#include "quicklook/TavloraLookArchive.h"
#include "quicklook/TavloraLookResult.h"

#include <QString>

#include <optional>

// The most an entry may declare: the thumbnail is at most 1024 x 1024 pixels, the preview as
// large as the document.
inline constexpr quint64 kTavloraLookThumbnailEntryLimit = 64ull << 20;
inline constexpr quint64 kTavloraLookPreviewEntryLimit = 512ull << 20;
// The smallest thumbnail drawn: smaller pictures grow until they cover it.
inline constexpr double kTavloraLookMinimumThumbnailSide = 10.0;
// The most pixels a preview is written with: one 16-bit RGBA picture of that size fits in the
// image reader's default allocation limit of 128 MiB, so larger previews are decoded scaled
// rather than refused.
inline constexpr qint64 kTavloraLookPreviewPixelBudget = 16777216;

// Writes the document's thumbnail, at most maximumSize pixels on each side, to the output path.
// Returns the reason when nothing was written.
std::optional<QString> GenerateThumbnailForURL(const QString& archivePath, int maximumSize, const QString& outputPath);

// Writes the document's preview at its own size, or within maximumSize pixels on each side when
// that is above 0, to the output path. Returns the reason when nothing was written.
std::optional<QString> GeneratePreviewForURL(const QString& archivePath, int maximumSize, const QString& outputPath);

// The first preview picture the archive holds, of the supported extensions in order.
TavloraLookResult<TavloraLookEntry> GetPreviewFileFromDocument(TavloraLookArchive& archive);
