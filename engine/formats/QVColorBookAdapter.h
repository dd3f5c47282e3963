#pragma once
// Resolves the spot colours that gradient files name by book and key. A book is a property list
// resource mapping colour keys to colour descriptors {"colorModel", "w", "x", "y", "z"}; the resource
// "bookMap" maps book identifiers (decimal text) to the names of those resources.

#include <QString>
#include <QVariantMap>

#include <memory>
#include <optional>

class QVColorBookMappingProtocol {
public:
    virtual ~QVColorBookMappingProtocol() = default;
    // The descriptor of the key in the book; nothing for a null identifier, an unknown book or key.
    virtual std::optional<QVariantMap> colorDescriptorForColorBookKeyBookIdentifier(const QString& key, const QString& bookIdentifier) = 0;
};

class QVColorBookAdapter : public QVColorBookMappingProtocol {
public:
    static std::shared_ptr<QVColorBookAdapter> create();

    // Loaded on first use; empty when the resource is missing.
    const QVariantMap& colorBookMap();
    // Read from its resource on every call; empty for an unknown book.
    QVariantMap colorBookForBookIdentifier(const QString& bookIdentifier);
    std::optional<QVariantMap> colorDescriptorForColorBookKeyBookIdentifier(const QString& key, const QString& bookIdentifier) override;

private:
    std::optional<QVariantMap> m_colorBookMap;
};
