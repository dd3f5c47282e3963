// Photoshop files as the document importer reads them, and the two kinds of data inside them that
// other readers parse: action descriptors (also in brush, tool preset and gradient files) and the
// text engine data of type layers.

#include "engine/image/TavImage3.h"
#include "engine/image/storedform/TavImageStoredForm.h"
#include "engine/storage/TavStorageManager.h"
#include "engine/formats/QVAdobeDescriptionParser.h"
#include "engine/formats/QVEngineDataParser.h"
#include "model/documentmodel/TLDocumentImporter.h"
#include "tests/engine/formats/AdobePresetFixtures.h"
#include "tests/fuzz/FuzzSeeds.h"
#include "tests/fuzz/FuzzTargets.h"


namespace {

// Large enough for every seed, small enough that no input can ask for more memory than a fuzzer
// process has.
constexpr uint64_t kMostPhotoshopPixels = 1 << 22;

QList<QByteArray> photoshopSeeds()
{
    const QString path = fuzz::emptyFolder(QStringLiteral("seed-psd")) + QStringLiteral("/Seed.psd");
    std::optional<TavError> error;
    // This export answers true on success, so its result is checked without negation.
    fuzz::check(fuzz::seedPicture()->storedForm().exportToPSDWithURL(path, error), "the seed Photoshop file is written");
    return {fuzz::fileBytes(path)};
}

QList<QByteArray> descriptorSeeds()
{
    DescriptorBytes items;
    // The 6 announces the number of items that follow, from "Nm  " to "Type"; adding or removing
    // one means changing it too.
    items.u32(16).descriptor("null", 6).item("Nm  ", "TEXT").unicode(QStringLiteral("Set"));
    items.item("Dmtr", "UntF").raw("#Pxl").f64(25).item("Hrdn", "doub").f64(0.5).item("Spcn", "long").u32(25);
    // The list announces two elements: a long with four bytes of value and a bool with one.
    items.item("Brsh", "VlLs").u32(2).raw("long").u32(1).raw("bool").raw(QByteArray(1, '\1'));
    items.item("Type", "enum").key("Clry").key("UsrS");
    return {items.bytes()};
}

QByteArray engineText(const QString& value)
{
    QByteArray utf16;
    // Each character is written high byte first after the mark FE FF, so "Hi" becomes 00 48 00 69.
    // Nothing is escaped, so keep parentheses and backslashes out of the value.
    for (const QChar c : value) utf16 += QByteArray(1, char(c.unicode() >> 8)) + char(c.unicode() & 0xFF);
    return QByteArray("(\xFE\xFF") + utf16 + ')';
}

QList<QByteArray> engineDataSeeds()
{
    QByteArray data = "\n\n";
    // The run length of 3 covers the whole text: "H", "i" and the carriage return. Change both
    // together.
    for (const QByteArray& line : {QByteArray("<<"), QByteArray("/EngineDict"), QByteArray("<<"), "/Editor << /Text " + engineText(QStringLiteral("Hi\r")) + " >>",
                                   QByteArray("/StyleRun << /RunArray [ << /StyleSheet << /StyleSheetData << /FontSize 24 /Leading .5 /AutoLeading true >> >> >> ]"),
                                   QByteArray("/RunLengthArray [ 3 ] >>"), QByteArray(">>"), QByteArray(">>")})
        data += '\t' + line + '\n';
    return {data};
}

}  // namespace

TAV_FUZZ_TARGET(psd, &photoshopSeeds)
{
    // The limit is set on the shared manager and stays in force after the run; 1 << 22 is
    // 4,194,304 pixels.
    TavStorageManager::sharedInstance().setMaxImagePixelsForTesting(kMostPhotoshopPixels);
    const QString path = fuzz::inputFile(QStringLiteral("Input.psd"), input);
    int completions = 0;
    TLDocumentImporter::sharedDocumentImporter().readPSDFileFromURLCompletion(
        path, [&](const std::shared_ptr<TavImage3>& image, const std::optional<TavError>& error) {
            ++completions;
            // Comparing the two as booleans demands exactly one of them: neither both nor none may
            // arrive.
            fuzz::check(bool(image) != bool(error), "a Photoshop file gives a picture or an error");
            if (image) fuzz::check(image->size().width * image->size().height <= double(kMostPhotoshopPixels), "the picture is inside the engine's limits");
        });
    // The count is read as soon as the call returns, so the completion has to run within it. A
    // count of 0 or 2 fails alike.
    fuzz::check(completions == 1, "the completion runs once");
}

// The description is thrown away: there is no oracle here, so a finding is a crash, a hang or a
// sanitizer report during parsing or writing out.
TAV_FUZZ_TARGET(descriptor, &descriptorSeeds) { QVAdobeDescriptionParser::createWithData(input.toByteArray())->serializedDescription(); }

// As with descriptors, the attributes are dropped and only the parser's own behaviour is tested.
// The input is a view, so the parser gets a byte array copied from it.
TAV_FUZZ_TARGET(enginedata, &engineDataSeeds) { QVEngineDataParser::createWithData(input.toByteArray())->textAttributes(); }
