#include "engine/features/TavGuidelines.h"

#include "engine/image/TavImage3.h"
#include "platform/TavUndoManager.h"

#include <cmath>

namespace {
// Documents make their guides through the image floor's factory.
std::shared_ptr<TavImageGuides> guidesForImage(const std::optional<QVariantMap>& dictionary, const std::shared_ptr<TavImage3>& image)
{
    return dictionary ? TavGuidelines::createWithDictionaryImage(*dictionary, image) : TavGuidelines::createWithImage(image);
}
const bool installed = (TavImageGuides::setFactory(&guidesForImage), true);

const QString kGuidelinesKey = QStringLiteral("guidelines");
const QString kDirectionKey = QStringLiteral("direction");
const QString kLocationKey = QStringLiteral("location");
constexpr int kHorizontal = 1;
}  // namespace

std::shared_ptr<TavGuidelines> TavGuidelines::createWithImage(const std::shared_ptr<TavImage3>& image)
{
    std::shared_ptr<TavGuidelines> guidelines(new TavGuidelines);
    guidelines->m_image = image;
    return guidelines;
}

std::shared_ptr<TavGuidelines> TavGuidelines::createWithDictionaryImage(const QVariantMap& dictionary, const std::shared_ptr<TavImage3>& image)
{
    auto guidelines = createWithImage(image);
    guidelines->m_dictionary = dictionary;
    return guidelines;
}

void TavGuidelines::updateFromDictionaryUndo(const QVariantMap& dictionary, bool undo)
{
    (void)undo;
    m_dictionary = dictionary;
}

void TavGuidelines::offsetBy(TavPoint offset)
{
    QVariantList guides = m_dictionary.value(kGuidelinesKey).toList();
    if (guides.isEmpty()) return;
    for (QVariant& entry : guides) {
        QVariantMap guide = entry.toMap();
        const double shift = guide.value(kDirectionKey).toInt() == kHorizontal ? offset.y : offset.x;
        guide.insert(kLocationKey, std::round(guide.value(kLocationKey).toDouble() + shift));
        entry = guide;
    }
    m_dictionary.insert(kGuidelinesKey, guides);
}

void TavGuidelines::addFullUndo()
{
    const auto image = m_image.lock();
    const auto undoManager = image ? image->undoManager() : nullptr;
    if (!undoManager) return;
    undoManager->registerUndoWithTargetHandler(shared_from_this(), [kept = m_dictionary](const std::shared_ptr<TavGuidelines>& guides) {
        guides->restoreDictionaryWithUndo(kept);
    });
}

void TavGuidelines::restoreDictionaryWithUndo(const QVariantMap& dictionary)
{
    addFullUndo();
    m_dictionary = dictionary;
}
