// The File Information text: every line from the document, its image and its file on disk; the
// package walk that sums the file size without following links; the hours-and-minutes text.

#include "tests/model/documentmodel/DocumentTestSupport.h"

#include "app/shell/TLMacMenu.h"
#include "engine/image/TavImage3.h"
#include "engine/image/layers/TavImageLayers.h"
#include "engine/properties/TavProperties.h"
#include "model/documents/TLFileFormat.h"
#include "ui/dialogs/TLByteCountFormatter.h"
#include "ui/dialogs/TLDurationFormatter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <limits>

namespace doctest {
namespace {

// Compares the whole File Information text with an expected one, so a changed line, order or unit
// fails the test. The fixture tests first write real files into the temporary folder, then hang a
// picture with known facts on that path through pictureDocument, and let expectedText lay out the
// same facts. The numbers set in pictureDocument and the literals in expectedText belong together
// and must change together. The duration table at the end needs no document and calls the
// formatter directly.
class TLFileInformationTest : public DocumentFixture {
protected:
    static void writeBytes(const QString& path, qint64 count)
    {
        // The file is closed by its destructor on return, so the full size is on disk before the
        // text is asked for. A failed ASSERT leaves only this helper, not the test that called it.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(count, 'x'));
    }
    std::shared_ptr<TLDocument> pictureDocument(const QString& fileURL) const
    {
        auto document = TLDocument::create(storage);
        const auto image = TavImage3::createWithSize(TavSize(1000, 800));
        image->properties()->setIntegerForKey(72, QStringLiteral("resolution"));
        while (image->layers().infoLayerCount() < 3) image->layers().addLayerWithColor(TavColor());
        image->setStrokesMade(12);
        // 3900 seconds are 65 minutes, which expectedText spells as "1 hr, 5 min".
        image->setTimeSpent(3900);
        document->setImage(image);
        document->setFileURL(fileURL);
        return document;
    }
    static QString expectedText(const TavImage3& image, const QString& size, const QString& fileSize, const QString& video, const QString& format)
    {
        // All five strings go in with one arg call, so a percent sign inside a profile name is not
        // taken for another placeholder.
        return QStringLiteral("Size: %1\nResolution: 72 ppi\nLayers: 3\nProfile: %2\nTotal file size: %3\nVideo size: %4\nFormat: %5\n\n"
                              "Strokes made: 12\nTime spent: 1 hr, 5 min")
            .arg(size, image.colorProfile(), fileSize, video, format);
    }

    QTemporaryDir folder;
};

TEST_F(TLFileInformationTest, PackageWithoutVideoLinksInsideNotFollowed)
{
    const QString package = folder.filePath(QStringLiteral("Sketch.") + TLFileFormatTavloraFileExtension);
    ASSERT_TRUE(QDir().mkpath(package));
    // 600,000 and 400,000 bytes make the expected "1.0 MB" in decimal units. The few bytes of the
    // two links vanish in the rounding, while following the first link would give about 6 MB.
    writeBytes(package + QStringLiteral("/Layer1.layer"), 600000);
    writeBytes(package + QStringLiteral("/Layer2.layer"), 400000);
    // Five megabytes outside, linked as a movie, and a link back to the package itself: a link
    // counts as its own few bytes, and the walk neither leaves the package nor loops.
    const QString outside = folder.filePath(QStringLiteral("outside.bin"));
    writeBytes(outside, 5000000);
    ASSERT_TRUE(QFile::link(outside, package + QStringLiteral("/outside.mov")));
    ASSERT_TRUE(QFile::link(package, package + QStringLiteral("/loop")));

    const auto document = pictureDocument(package);
    const QString text = TLMacMenu::fileInformationStringForDocument(*document);
    // A symbolic link's own size is the byte length of the path it holds, so the expected video
    // size comes from the encoded target path and not from the five million bytes behind it.
    const QString linkSize = byte_count::fileSizeText(QFile::encodeName(outside).size());
    EXPECT_EQ(text, expectedText(*document->image(), QStringLiteral("1000 x 800 px"), QStringLiteral("1.0 MB"), linkSize, QStringLiteral("Tavlora")));

    // Without any movie the video size is a dash; a fractional size is shown in whole pixels.
    QFile::remove(package + QStringLiteral("/outside.mov"));
    // 999.6 must round up to 1000 and 800.4 down to 800, so the size line stays the same; cutting
    // off the fraction would show 999. The loop link is still in place for this second walk.
    document->image()->setSize(TavSize(999.6, 800.4));
    EXPECT_EQ(TLMacMenu::fileInformationStringForDocument(*document),
              expectedText(*document->image(), QStringLiteral("1000 x 800 px"), QStringLiteral("1.0 MB"), QStringLiteral("-"), QStringLiteral("Tavlora")));
}

TEST_F(TLFileInformationTest, ZippedDocumentHasNoKnownVideoSize)
{
    const QString zipped = folder.filePath(QStringLiteral("Sketch.") + TLFileFormatTavloraFileExtension + QLatin1Char('.') + TLFileFormatTavloraZIPFileExtension);
    // The content is plain filler and no real archive, yet the text is complete: 2500 bytes read
    // "2.5 kB", and the video size is "unknown" where a package without movies shows a dash.
    writeBytes(zipped, 2500);
    const auto document = pictureDocument(zipped);
    EXPECT_EQ(TLMacMenu::fileInformationStringForDocument(*document),
              expectedText(*document->image(), QStringLiteral("1000 x 800 px"), QStringLiteral("2.5 kB"), QStringLiteral("unknown"),
                           QStringLiteral("Tavlora Zipped")));
}

TEST(TLDurationFormatterTest, HoursAndMinutesWithoutZeroUnitsAtEitherEnd)
{
    // Seconds are cut off, not rounded: 59.9 gives "0 min" and 7259, two hours and 59 seconds,
    // gives "2 hr". Hours do not roll over into days, and negative or NaN input falls back to "0
    // min".
    const struct {
        double seconds;
        const char* text;
    } cases[] = {{3900, "1 hr, 5 min"}, {7200, "2 hr"}, {300, "5 min"}, {59.9, "0 min"}, {0, "0 min"},
                 {-5, "0 min"},         {7259, "2 hr"}, {360000, "100 hr"}, {std::numeric_limits<double>::quiet_NaN(), "0 min"}};
    for (const auto& c : cases) EXPECT_EQ(duration_text::abbreviatedHoursAndMinutes(c.seconds), QString::fromLatin1(c.text)) << c.seconds;
}

}  // namespace
}  // namespace doctest
