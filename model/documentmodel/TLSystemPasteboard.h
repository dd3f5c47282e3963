#pragma once
// The system clipboard behind the document's copy and paste commands. A copy hands the clipboard
// one TLPasteboardMimeData, which encodes each representation when another program (or this
// one) first asks for it. Pasted file URLs count only when they name local image files; camera
// RAW photos go through the RAW importer. Installed when the application's code is loaded, with
// the active canvas's view centre for pasted pictures.

#include "engine/image/TavPasteboard.h"

#include <QMimeData>

class QClipboard;

// An item whose representations are made on request and kept once made.
class TLPasteboardMimeData : public QMimeData {
public:
    explicit TLPasteboardMimeData(const QList<TavPasteboard::Representation>& representations);

    QStringList formats() const override;
    bool hasFormat(const QString& mimeType) const override;
    // How many representations were made so far.
    int encodings() const { return m_item.encodings(); }

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override;

private:
    TavPasteboard::Item m_item;
};

class TLSystemPasteboard : public TavPasteboard {
public:
    void writeRepresentations(const QList<Representation>& representations) override;
    bool hasDataForType(const QString& mimeType) const override;
    QByteArray dataForType(const QString& mimeType) const override;
    QStringList imageFilePaths() const override;
    bool hasImage() const override;
    QImage image() const override;
    bool hasText() const override;
    // Camera RAW photos have no size before they are decoded.
    TavSize imageSizeAtPath(const QString& path) const override;
    // A camera RAW photo is decoded by the RAW importer after its question.
    QImage imageAtPath(const QString& path) const override;

    // The local image files (camera RAW photos included) among URLs, as paths.
    static QStringList localImageFilePaths(const QList<QUrl>& urls);

    // What the system clipboard offers, read once after each change of its contents: every
    // question to the system clipboard is a round trip to the display server, and one validation
    // of the menus asks several.
    struct Offer {
        QStringList formats;
        QStringList imageFilePaths;
        // The clipboard holds URLs, and the first of them names a local image file.
        bool hasURLs = false;
        bool firstURLIsLocalImageFile = false;
        // Qt's own image object; Qt calls nothing else an image.
        bool image = false;
        // Data of some "image/…" type.
        bool encodedImage = false;
        bool text = false;
    };
    static const Offer& currentOffer();

private:
    static const QMimeData* contents();
};
