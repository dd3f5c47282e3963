// The dictionary form of a document, "data.json": read into a new document and written from one.

#include "engine/image/storedform/TavImageStoredForm.h"

#include "engine/image/TavHelperColors.h"
#include "engine/image/TavImage3.h"
#include "engine/image/TavImage3Internals.h"
#include "engine/image/TavImageGuides.h"
#include "engine/image/TavImageSelect.h"
#include "engine/image/helpers/TavImageHelpers.h"
#include "engine/layers/TavGroupNesting.h"
#include "engine/layers/TavRootLayers.h"
#include "engine/properties/TavProperties.h"
#include "platform/TavBreadcrumbs.h"
#include "util/TavErrorAdditions.h"

#include <algorithm>
#include <limits>

namespace {

using namespace TavImage3Internals;

const QString kLayers = QStringLiteral("layers");
const QString kSelection = QStringLiteral("selection");
const QString kExif = QStringLiteral("exif");
const QString kRecording = QStringLiteral("recording");
const QString kTimeSpent = QStringLiteral("timeSpent");
const QString kStrokesMade = QStringLiteral("strokesMade");
const QString kProperties = QStringLiteral("properties");

// Reading "data.json" checks the JSON type of every value: a value of another type counts as absent.
bool isNumber(const QVariant& value)
{
    // Strings and booleans have type ids of their own, so "800" or true is refused here even
    // though QVariant could convert either to a number.
    switch (value.typeId()) {
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Int: case QMetaType::UInt:
    case QMetaType::LongLong: case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

std::optional<double> numberForKey(const QVariantMap& dictionary, const QString& key)
{
    // A missing key yields an invalid QVariant, which fails the type test just as a value of the
    // wrong type does. Both come back as nullopt and the callers supply the default.
    const QVariant value = dictionary.value(key);
    if (!isNumber(value)) return std::nullopt;
    return value.toDouble();
}

// A canvas side of the dictionary: the number with its fraction dropped, or 0 when it is no number,
// below 1 or above the largest canvas.
int canvasSideForKey(const QVariantMap& dictionary, const QString& key)
{
    const double side = numberForKey(dictionary, key).value_or(0);
    // The range is tested on the double, before the cast, because converting an out-of-range
    // double to int is undefined. The negated form also turns NaN into 0. The upper bound is one
    // above the limit so that a fraction on the largest side still passes: 800.7 gives 800, 0.5
    // gives 0, and kMaxImageSize + 0.5 gives kMaxImageSize.
    if (!(side >= 1 && side < TavImage3::kMaxImageSize + 1)) return 0;
    return int(side);
}

// Stroke counts are written as 64-bit integers, which a JSON reader may hand over as doubles.
quint64 strokeCountForKey(const QVariantMap& dictionary, const QString& key)
{
    const QVariant value = dictionary.value(key);
    // Integer types take this exact path because a double holds whole numbers exactly only up to
    // 2^53, so a larger count would lose its low digits on the way.
    if (value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::ULongLong || value.typeId() == QMetaType::Int
        || value.typeId() == QMetaType::UInt) {
        const qlonglong count = value.toLongLong();
        // An unsigned 64-bit value is read again as unsigned, since counts above 2^63 - 1 do not
        // fit qlonglong. Signed values are clamped first: -5 becomes 0 instead of wrapping to a
        // huge count.
        return value.typeId() == QMetaType::ULongLong ? value.toULongLong() : quint64(std::max<qlonglong>(count, 0));
    }
    const double count = numberForKey(dictionary, key).value_or(0);
    // Written as a negation so that NaN, which fails every comparison, also gives 0.
    if (!(count > 0)) return 0;
    // As a double this literal rounds up to 2^64, the first value a quint64 cannot hold. From
    // there on the count saturates, because the cast would be undefined; below it the fraction is
    // dropped, so 3.9 gives 3.
    return count >= 18446744073709551615.0 ? std::numeric_limits<quint64>::max() : quint64(count);
}
}  // namespace

// Both refusals, bad size and too deep a tree, come before the document object exists, so a
// refused dictionary builds nothing. On refusal the new error goes on top of the one the caller
// passed in.
std::shared_ptr<TavImage3> TavImageStoredForm::createWithDictionaryURL(const QVariantMap& dictionary, const QString& url,
                                                                       std::optional<TavError>& error)
{
    const int width = canvasSideForKey(dictionary, kWidth);
    const int height = canvasSideForKey(dictionary, kHeight);
    TavBreadcrumbs::leave(QStringLiteral("TavImage commonInit size %1, %2").arg(width).arg(height));
    if (width == 0 || height == 0) {
        error = tlerror::attachUnderlyingError(tlerror::documentErrorWithCode(tlerror::TLDocumentErrorCorrupted), error);
        return nullptr;
    }
    const std::optional<QVariantMap> layers = dictionaryForKey(dictionary, kLayers);
    // The depth is counted on the raw dictionary, before any layer is built from it. Exactly
    // kMaxNestedGroups is still accepted, and a dictionary without a layer entry skips the test.
    if (layers && TavGroupNesting::groupsInDictionary(*layers) > TavGroupNesting::kMaxNestedGroups) {
        // Such a tree could be read but not saved so that it reads again.
        TavError corrupted = tlerror::documentErrorWithCode(tlerror::TLDocumentErrorCorrupted);
        corrupted.failureReason = QStringLiteral("Groups lie more than %1 deep.").arg(TavGroupNesting::kMaxNestedGroups);
        error = tlerror::attachUnderlyingError(corrupted, error);
        return nullptr;
    }
    // A shared_ptr has to own the document before initWithDictionary runs, because that calls
    // shared_from_this(), which throws on an object no shared_ptr owns.
    std::shared_ptr<TavImage3> image(new TavImage3);
    // The package URL and the caller's error are lent to the document while its layers load.
    // Afterwards the URL is cleared and the error handed back, so a returned document can come
    // with an error: callers must look at both.
    image->m_documentURL = url;
    image->m_error = error;
    initWithDictionary(*image, dictionary, TavSize(width, height));
    image->m_documentURL.clear();
    error = image->m_error;
    return image;
}

// The order matters: the common set-up with the size comes first, then the properties and the
// layer tree, then what is laid over them, and the closing common step last, when the stored
// values are in place.
void TavImageStoredForm::initWithDictionary(TavImage3& image, const QVariantMap& dictionary, const TavSize& size)
{
    image.commonInitBeforeRootLayers(size, false);
    if (const auto properties = dictionaryForKey(dictionary, kProperties))
        image.m_properties->updateValuesFromDictionaryAddUndoUndoTitleQuiet(*properties, false, QString(), true);
    // A missing layer entry is read as an empty dictionary, so the root is still created through
    // the same call.
    image.m_rootLayers = TavRootLayers::createWithDictionaryImage(dictionaryForKey(dictionary, kLayers).value_or(QVariantMap()),
                                                            image.shared_from_this());
    image.m_helpers->setGuides(TavImageGuides::createWithDictionaryImage(dictionaryForKey(dictionary, kGuidelines), image.shared_from_this()));
    image.m_exifData = dictionaryForKey(dictionary, kExif);
    if (const auto selection = dictionaryForKey(dictionary, kSelection))
        image.m_select = TavImageSelect::createWithDictionaryImage(*selection, image.shared_from_this());
    // The document's own profile entry wins. If it is missing, empty or no string, the profile
    // name inside the EXIF data is used, and without that the profile stays empty.
    QString profile = dictionary.value(kColorProfile).typeId() == QMetaType::QString ? dictionary.value(kColorProfile).toString() : QString();
    if (profile.isEmpty() && image.m_exifData && image.m_exifData->value(kExifProfileName).typeId() == QMetaType::QString)
        profile = image.m_exifData->value(kExifProfileName).toString();
    image.m_colorProfile = profile;
    image.m_videoRecording = dictionary.value(kRecording).typeId() == QMetaType::Bool && dictionary.value(kRecording).toBool();
    image.m_timeSpent = numberForKey(dictionary, kTimeSpent).value_or(0);
    image.m_strokesMade = strokeCountForKey(dictionary, kStrokesMade);
    // A slot whose key is absent is skipped and keeps the colour it already has.
    for (const TavImageHelpers::HelperColor& color : TavImageHelpers::helperColors()) {
        if (const auto colorDictionary = dictionaryForKey(dictionary, color.key))
            image.m_helpers->setColorInSlot(color, TavHelperColors::factory().colorWithDictionary(*colorDictionary));
    }
    image.commonInitAfterRootLayers();
}

// Optional parts such as guides, selection or EXIF data are left out when the document has none,
// which initWithDictionary reads as absent. A new key has to be added in both methods to survive a
// save and reload.
QVariantMap TavImageStoredForm::dictionaryValue() const
{
    QVariantMap dictionary;
    dictionary.insert(kWidth, double(m_image.size().width));
    dictionary.insert(kHeight, double(m_image.size().height));
    if (m_image.rootLayers()) dictionary.insert(kLayers, m_image.rootLayers()->dictionaryValue());
    if (m_image.helpers().guides()) dictionary.insert(kGuidelines, m_image.helpers().guides()->dictionaryValue());
    if (m_image.select() && m_image.select()->hasSelection()) dictionary.insert(kSelection, m_image.select()->dictionaryValue());
    if (!m_image.colorProfile().isEmpty()) dictionary.insert(kColorProfile, m_image.colorProfile());
    if (m_image.exifData()) {
        // The profile name is adjusted in a copy, leaving the document's EXIF data untouched. It
        // must be removed when the document has no profile: otherwise the EXIF fallback in
        // initWithDictionary would bring the old profile back on the next load.
        QVariantMap exif = *m_image.exifData();
        if (m_image.colorProfile().isEmpty()) exif.remove(kExifProfileName);
        else exif.insert(kExifProfileName, m_image.colorProfile());
        dictionary.insert(kExif, exif);
    }
    dictionary.insert(kRecording, m_image.videoRecording());
    dictionary.insert(kTimeSpent, m_image.timeSpent());
    // Stored as quint64 rather than double, so that large counts stay exact in the dictionary.
    dictionary.insert(kStrokesMade, QVariant::fromValue<quint64>(m_image.strokesMade()));
    dictionary.insert(kProperties, m_image.properties()->dictionaryValue());
    QStringList colorKeys;
    for (const TavImageHelpers::HelperColor& color : TavImageHelpers::helperColors()) colorKeys.append(color.key);
    m_image.helpers().addHelperColorsToDictionary(dictionary, colorKeys);
    return dictionary;
}

void TavImageStoredForm::showAlertWithErrorDuringDocumentImport(const TavError& error, const QString& name)
{
    // Both values go into one arg() call, which replaces the markers in a single pass: a file name
    // that contains "%2" is shown as it is and does not swallow the message.
    const QString description = QStringLiteral("Failed to import \"%1\": %2").arg(name, error.message);
    TavShowProgress(TavLocalization::tr("Document", "Import Error"), description, 0, false, nullptr);
}
