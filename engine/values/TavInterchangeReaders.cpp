/*
 * Connects the Adobe swatch and gradient parsers to the colour and gradient libraries, which hold
 * them as replaceable reader functions. Each reader first makes sure that the file opens, then
 * parses it and notes damage while keeping the entries that were read. Installation runs once
 * during static initialisation and can be repeated through install().
 */
#include "engine/values/TavInterchangeReaders.h"

#include "engine/values/TavColorsPresetContainer.h"
#include "engine/values/TavGradientsPresetContainer.h"
#include "engine/formats/QVAdobeColorsParser.h"
#include "engine/formats/QVAdobeSwatchExchangeParser.h"
#include "engine/formats/QVGradientReader.h"
#include "platform/TavBreadcrumbs.h"
#include "util/TavErrorAdditions.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>

namespace {

std::optional<TavError> openForReading(QFile& file)
{
    // Cleared first, so that a failed open does not report an errno left by some earlier call.
    errno = 0;
    if (file.open(QIODevice::ReadOnly)) return std::nullopt;
    return tlerror::fileError(tlerror::kFileReadError, QStringLiteral("Could not read"), file.fileName(), errno);
}

template <typename Parser>
std::variant<QVariantList, TavError> readSwatches(const QString& path)
{
    QFile file(path);
    if (const auto error = openForReading(file)) return *error;
    Parser parser(file.readAll());
    // The swatches are fetched before the damage flag is asked for, and a damaged file still
    // returns them as a success.
    QVariantList swatches = parser.colorSwatches();
    interchangeReaders::noteDamage(parser.isDamaged(), path);
    return swatches;
}

TavGradientsPresetContainer::GRDReadResult readGradients(const QString& path)
{
    // QVGradientReader takes a path rather than an open file, so readability is tested separately
    // to get a proper file error.
    if (const auto error = interchangeReaders::unreadableFileError(path)) return {{}, *error};
    QVGradientReader reader(path);
    const std::optional<QVariantList>& gradients = reader.gradients();
    interchangeReaders::noteDamage(reader.isDamaged(), path);
    // The list is copied out of the reader, which ends with this function. No gradients at all
    // gives an empty list without an error.
    return {gradients.value_or(QVariantList()), std::nullopt};
}

const bool installed = [] {
    interchangeReaders::install();
    return true;
}();

}  // namespace

namespace interchangeReaders {

std::optional<TavError> unreadableFileError(const QString& path)
{
    // The file is opened just for the test and closes when this local object ends.
    QFile file(path);
    return openForReading(file);
}

// Damaged files keep what was complete before the damage; the damage is noted.
void noteDamage(bool damaged, const QString& path)
{
    // Only the file name goes into the breadcrumb, without its folders.
    if (damaged) TavBreadcrumbs::leave(QStringLiteral("Preset file ends early, read up to the damage: {FileName = %1}").arg(QFileInfo(path).fileName()));
}

void install()
{
    TavColorsPresetContainer::setSwatchReader(QStringLiteral("aco"), &readSwatches<QVAdobeColorsParser>);
    TavColorsPresetContainer::setSwatchReader(QStringLiteral("ase"), &readSwatches<QVAdobeSwatchExchangeParser>);
    TavGradientsPresetContainer::setGRDReader(&readGradients);
}

}  // namespace interchangeReaders
