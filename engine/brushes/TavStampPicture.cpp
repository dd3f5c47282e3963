/*
 * Builds tip pictures from images, natural-form storages and saved dictionaries, and writes them
 * back as dictionaries. An image is loaded into a temporary natural storage, copied and inverted
 * into the mask form, and the temporary is then released. A saved dictionary already holds the
 * mask form, so its storage is taken over without inversion. The factories and copy() all end in
 * createWithFixedStorageName, which calls the private constructor. Once cleanup() has run, a
 * picture keeps its name but has no storage.
 */
#include "engine/brushes/TavStampPicture.h"

#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavStorageDictionary.h"
#include "engine/storage/TavStorageImages.h"

namespace {
const QString kName = QStringLiteral("name");
const QString kVersion = QStringLiteral("version");
const QString kProperties = QStringLiteral("properties");
const QString kImage = QStringLiteral("image");
const QString kImageMD5 = QStringLiteral("image_md5");
constexpr int kPictureErrorCode = 1;
}  // namespace

TavStampPicture::TavStampPicture(std::shared_ptr<TavStorage2> storage, QString name) : m_storage(std::move(storage)), m_name(std::move(name)) {}

TavStampPicture::~TavStampPicture() { cleanup(); }

void TavStampPicture::cleanup()
{
    // Releases the content even if someone else still holds the pointer from storage(). Dropping
    // the pointer afterwards makes a second call, such as the destructor's, do nothing.
    if (m_storage) m_storage->cleanup();
    m_storage.reset();
}

std::shared_ptr<TavStampPicture> TavStampPicture::createWithNaturalStorageName(TavStorage2& natural, const QString& name)
{
    // The inversion works on a copy, so the caller's storage stays as it was and remains the
    // caller's to clean up.
    auto fixed = TavStorage2::createWithStorage(natural);
    fixed->setName(kFixedStorageName);
    fixed->invert();
    if (fixed->format() != 1) fixed->convertToFormat(1);
    return createWithFixedStorageName(std::move(fixed), name);
}

std::shared_ptr<TavStampPicture> TavStampPicture::createWithFixedStorageName(std::shared_ptr<TavStorage2> fixed, const QString& name)
{
    return std::shared_ptr<TavStampPicture>(new TavStampPicture(std::move(fixed), name));
}

std::variant<std::shared_ptr<TavStampPicture>, TavError> TavStampPicture::createWithOSImageName(const QImage& image, const QString& name)
{
    // Checked first because the storage below takes its size from the image.
    if (image.isNull()) return TavError(TavError::kDomain, kPictureErrorCode, QStringLiteral("The tip picture is empty."));
    const bool mono = TavStorageImages::isOneComponentCGImage(image);
    auto natural = TavStorage2::createWithSizeColorFormat(TavSize(image.width(), image.height()), TavColor::clear(), mono ? 1 : 5);
    if (const auto error = TavStorageImages::loadCGImage(*natural, image)) {
        natural->cleanup();
        return *error;
    }
    natural->markNotPlain();
    auto picture = createWithNaturalStorageName(*natural, name);
    natural->cleanup();
    return picture;
}

std::shared_ptr<TavStampPicture> TavStampPicture::defaultPicture()
{
    // A resource that cannot be loaded gives a null QImage, which comes back as the error handled
    // below.
    auto result = createWithOSImageName(QImage(kDefaultPictureResource), kDefaultPictureName);
    // The artwork is part of the binary: its absence is a broken build, not bad input.
    if (auto* error = std::get_if<TavError>(&result)) throw std::logic_error("The default tip picture is missing: " + error->message.toStdString());
    return std::get<std::shared_ptr<TavStampPicture>>(result);
}

std::variant<std::shared_ptr<TavStampPicture>, TavError> TavStampPicture::createWithDictionary(const QVariantMap& dictionary)
{
    // A missing key gives an invalid QVariant, so an absent image and one of the wrong type end in
    // the same error.
    const QVariant image = dictionary.value(kImage);
    if (image.typeId() != QMetaType::QVariantMap)
        return TavError(TavError::kDomain, kPictureErrorCode, QStringLiteral("The tip has no picture."));
    TavStorageResult read = TavStorageDictionary::createWithDictionary(image.toMap());
    if (read.error) {
        // A failed read may still carry a storage, which nobody else would release.
        if (read.storage) read.storage->cleanup();
        return *read.error;
    }
    const QString name = dictionary.value(kName).toString();
    read.storage->setName(name);
    return createWithFixedStorageName(std::move(read.storage), name);
}

QVariantMap TavStampPicture::dictionaryValue() const
{
    QVariantMap dictionary{{kName, m_name}, {kVersion, 1}, {kProperties, QVariantMap()}};
    // Without a storage both image keys are left out, and createWithDictionary answers such a
    // dictionary with an error.
    if (m_storage) {
        dictionary.insert(kImage, TavStorageDictionary::dictionaryValue(*m_storage));
        dictionary.insert(kImageMD5, m_storage->md5ExtString());
    }
    return dictionary;
}

std::shared_ptr<TavStampPicture> TavStampPicture::copy() const
{
    // Stays null after cleanup(), so the copy of a released picture is an empty picture with the
    // same name.
    std::shared_ptr<TavStorage2> storage;
    if (m_storage) {
        storage = TavStorage2::createWithStorage(*m_storage);
        storage->setName(m_storage->name());
    }
    return createWithFixedStorageName(std::move(storage), m_name);
}

int TavStampPicture::width() const { return m_storage ? m_storage->width() : 0; }

int TavStampPicture::height() const { return m_storage ? m_storage->height() : 0; }
