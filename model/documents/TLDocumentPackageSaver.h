#pragma once
// Saving a picture as a package folder or as one zip file, without ever losing the previous
// file. A package is written complete into a fresh sibling folder of the destination (its
// "Data", the layer files, the selection, "QuickLook" and "Videos"), and only then put
// in place of the old one; the old package stays the base that unchanged layer files are
// carried over from until that moment. A zipped document is written to a sibling temporary
// file and renamed over the destination. Any failure leaves the previous file untouched and no
// leftovers; the picture's change marks are its own, cleared by its document once a save of
// its own file succeeded.

#include "model/documents/TLItemReplacement.h"
#include "platform/TavError.h"

#include <QImage>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class TavFileWrapper;
class TLDocumentWrapper;
class TLPackageImage;

class TLDocumentPackageSaver {
public:
    // The steps of a package save, in order.
    enum class Step { CreateFolder, WriteContents, LayerFiles, Selection, Swap };
    // Called before each step; an error it answers fails that step (tests inject failures).
    using StepCheck = std::function<std::optional<TavError>(Step)>;

    explicit TLDocumentPackageSaver(std::shared_ptr<const TLDocumentWrapper> wrapper, TLItemReplacement replacement = TLItemReplacement());
    void setStepCheck(StepCheck check) { m_stepCheck = std::move(check); }

    // The thumbnail fitted into 1024 × 1024 that the last save wrote.
    const QImage& thumbnail() const { return m_thumbnail; }

    // Saves as a package at the destination; base is the previous package that unchanged layer
    // files are taken from (the destination itself when saving in place; may be empty). A
    // segment that could not be copied, or a base package that changed behind the picture, does
    // not fail the save: it is kept as warning().
    std::optional<TavError> writePackageToURLOriginalContentsURL(TLPackageImage& image, const QString& destination, const QString& base, const QString& docId);
    // Saves as one zip file: every layer encoded afresh; segments not copied are warning(). The
    // package is made as a folder beside the destination first and zipped from its files.
    std::optional<TavError> writeZippedToURL(TLPackageImage& image, const QString& destination, const QString& docId);

    const std::optional<TavError>& warning() const { return m_warning; }

private:
    std::optional<TavError> check(Step step) const;
    // The full-size preview, returned, and the thumbnail, kept; both rendered on this thread.
    QImage renderPreviewAndThumbnail(TLPackageImage& image);
    // The preview's file bytes; nothing without a preview. Touches no shared state, so a worker
    // thread may run it.
    static std::optional<QByteArray> encodedPreview(const QImage& preview, const QString& extension);
    // The whole package as a folder at the path: the tree, the layer files (unchanged ones taken
    // from base), the selection, "QuickLook" and "Videos". Sets warning().
    std::optional<TavError> writePackageFolder(TLPackageImage& image, const QString& package, const QString& base, const QString& docId);
    // The package tree with "Data" and an empty "Layers", without "QuickLook"; its name is the
    // display name.
    struct Prepared {
        std::shared_ptr<TavFileWrapper> package;
        std::optional<TavError> error;
    };
    Prepared wrapDocument(TLPackageImage& image, const QString& displayName) const;

    std::shared_ptr<const TLDocumentWrapper> m_wrapper;
    TLItemReplacement m_replacement;
    StepCheck m_stepCheck;
    QImage m_thumbnail;
    std::optional<TavError> m_warning;
};
