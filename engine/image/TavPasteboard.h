#pragma once
// The system clipboard as the document's copy and paste commands reach it: one item offered in
// several representations (each encoded only when a reader asks for it), and what the item on
// the clipboard holds: data of a MIME type, local image files, a decoded image, text. The
// application installs the system clipboard; tests install an in-memory one
// (TavMemoryPasteboard). Without one, copies go nowhere and nothing can be pasted. Main thread
// only.

#include "platform/TavGeometry.h"

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class TavPasteboard {
public:
    static inline const QString kPNGType = QStringLiteral("image/png");
    static inline const QString kBMPType = QStringLiteral("image/bmp");
    // Where a copied picture lay in its document, as JSON; only this program writes it.
    static inline const QString kPlacementType = QStringLiteral("application/x-tavlora-placement+json");

    // One representation of the offered item: its MIME type and what makes its bytes. The maker
    // runs at most once, when the type is first read, so a copy costs no encoding up front.
    struct Representation {
        QString mimeType;
        std::function<QByteArray()> data;
    };

    // One offered item: its representations, each made on its first read and kept.
    class Item {
    public:
        Item() = default;
        explicit Item(QList<Representation> representations) : m_representations(std::move(representations)) {}
        QStringList types() const;
        bool offers(const QString& mimeType) const { return types().contains(mimeType); }
        // Empty when the item does not offer the type.
        QByteArray dataForType(const QString& mimeType) const;
        // How many representations were made so far.
        int encodings() const { return m_encodings; }

    private:
        QList<Representation> m_representations;
        mutable QHash<QString, QByteArray> m_made;
        mutable int m_encodings = 0;
    };

    virtual ~TavPasteboard() = default;

    // Replaces what the clipboard holds by one item in these representations.
    virtual void writeRepresentations(const QList<Representation>& representations) = 0;
    // The item offers the type; its data may still turn out empty.
    virtual bool hasDataForType(const QString& mimeType) const = 0;
    // The bytes of the type; empty when the item does not offer it or yields nothing.
    virtual QByteArray dataForType(const QString& mimeType) const = 0;
    // The item's file URLs that name local image files (camera RAW photos included), as local
    // paths; remote URLs and other kinds of file are left out.
    virtual QStringList imageFilePaths() const = 0;
    // A picture object the item holds in some form other than PNG and BMP data.
    virtual bool hasImage() const = 0;
    virtual QImage image() const = 0;
    virtual bool hasText() const = 0;

    // The pixel size of the picture in the file, read from its header; (0, 0) when unreadable.
    virtual TavSize imageSizeAtPath(const QString& path) const;
    // The decoded picture; null when unreadable.
    virtual QImage imageAtPath(const QString& path) const;

    // The installed clipboard, or null.
    static const std::shared_ptr<TavPasteboard>& shared() { return s_shared; }
    static void setShared(std::shared_ptr<TavPasteboard> pasteboard) { s_shared = std::move(pasteboard); }

private:
    static inline std::shared_ptr<TavPasteboard> s_shared;
};
