/*
 * Carries a layer of unknown kind through load and copy by holding its whole dictionary, from
 * which type() also answers; just the identifier is kept in step with the object.
 */
#include "engine/layers/TavUnknownMerger.h"

std::shared_ptr<TavUnknownMerger> TavUnknownMerger::createWithDictionaryImage(const QVariantMap& dictionary, const ImagePtr& image)
{
    std::shared_ptr<TavUnknownMerger> node(new TavUnknownMerger);
    node->initWithDictionaryImage(dictionary, image);
    return node;
}

TavMerger::Ptr TavUnknownMerger::makeEmpty() const
{
    return Ptr(new TavUnknownMerger);
}

QString TavUnknownMerger::type() const
{
    return m_dictionary.value(QStringLiteral("type")).toString();
}

void TavUnknownMerger::initWithDictionaryImage(const QVariantMap& dictionary, const ImagePtr& image)
{
    TavMerger::initWithDictionaryImage(dictionary, image);
    m_dictionary = dictionary;
    // The stored entry follows identifier(), even if that differs from the one read.
    m_dictionary.insert(QStringLiteral("identifier"), identifier());
}

void TavUnknownMerger::copyFrom(const TavMerger& source, const ImagePtr& image)
{
    TavMerger::copyFrom(source, image);
    // The cast is unchecked: the source must be a TavUnknownMerger. Its identifier comes along and
    // is replaced next.
    m_dictionary = static_cast<const TavUnknownMerger&>(source).m_dictionary;
    m_dictionary.insert(QStringLiteral("identifier"), identifier());
}
