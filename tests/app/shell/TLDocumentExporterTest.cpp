// The quick exports: the flattened picture as PNG or JPEG through the "Export" panel, or on the
// clipboard, and how they count for the review prompt.

#include "app/shell/TLDocumentExporter.h"
#include "engine/image/layers/TavImageLayers.h"
#include "engine/image/renders/TavImageRenders.h"
#include "model/documentmodel/TLDocumentWidgetsHost.h"
#include "model/documentmodel/TLExportPanel.h"
#include "model/documentmodel/TLModalRunner.h"
#include "model/documents/TLFileFormat.h"
#include "platform/TavVirtualTimerService.h"
#include "tests/model/documentmodel/DocumentTestSupport.h"
#include "util/TavImageEncoders.h"

#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>

namespace doctest {
namespace {

// Every test starts with one document holding a single 8 by 8 layer in one colour (200, 40, 90),
// so that any pixel of an exported picture tells whether it came through. Delays run on a virtual
// clock, which a test moves by hand.
class TLDocumentExporterTest : public DocumentFixture {
protected:
    void SetUp() override
    {
        DocumentFixture::SetUp();
        // Installed before the document is added, so that timers asked for from here on land on
        // the virtual clock and fire through advance(), not with real time.
        TavTimerService::install(timers);
        // The runner is shared by the whole process. Presentations left by an earlier test would
        // otherwise be counted by the review test, which expects exactly one.
        TLModalRunner::shared().takePresentations();
        document = addDocument();
        QImage picture(8, 8, QImage::Format_ARGB32);
        picture.fill(QColor(200, 40, 90));
        document->image()->layers().addLayerWithOSImageUndoTitle(picture, QStringLiteral("Picture"));
    }
    void TearDown() override
    {
        // The service is global: without this the next test would inherit this clock. The member
        // itself lives until the fixture is destroyed, after TearDown.
        TavTimerService::install(nullptr);
        DocumentFixture::TearDown();
    }
    static int exportCount() { return TLSettings::integerForKey(TLSettingsExportCount); }
    // A file that cannot be opened reads as empty, so a missing export shows up as a failed
    // comparison with the encoded bytes.
    QByteArray contents(const QString& path) const
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    TLDocumentExporter& exporter = TLDocumentExporter::sharedDocumentExporter();
    std::shared_ptr<TavVirtualTimerService> timers = TavVirtualTimerService::create();
    std::shared_ptr<TLDocument> document;
};

TEST_F(TLDocumentExporterTest, QuickExportsWriteTheFlattenedPictureAndJPEGAlwaysAtThreeQuarters)
{
    // The stored quality is set away from the 0.75 used for the expected bytes, so the JPEG case
    // fails if the export reads this setting.
    TLSettings::setFloatForKey(0.2f, TLSettingExportCompressionQualityKey);
    const TavBitmapImage picture(document->exportAsOSImage());
    struct Case {
        const char* extension;
        std::optional<QByteArray> encoded;
    };
    // The expected bytes are encoded here from the same flattened picture, and the files are
    // compared byte for byte, not merely by format or size.
    const Case cases[] = {
        {"png", TavPNGDataFromImage(picture)},
        {"jpg", TavJPEGDataFromImage(picture, 0.75)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extension);
        ASSERT_TRUE(c.encoded);
        // The list gathers the panels shown, and the check below wants exactly one name, so the
        // previous round's entry has to go first.
        host->exportPanels.clear();
        host->exportPanelAnswer = dataHome.filePath(QStringLiteral("Quick.") + c.extension);
        if (c.extension == std::string_view("png"))
            exporter.exportDocumentAsPNG(*document);
        else
            exporter.exportDocumentAsJPEG(*document);
        EXPECT_EQ(host->exportPanels, QStringList{document->displayName() + "." + c.extension});
        // The metadata step is applied to the expected bytes as well, since the exported file has
        // to match the encoded picture after that step.
        EXPECT_EQ(contents(host->exportPanelAnswer), document->image()->renders().addExifToImageData(*c.encoded));
        // JPEG is lossy, so the red of 200 may come back as anything from 196 to 204.
        EXPECT_NEAR(QImage(host->exportPanelAnswer).pixelColor(4, 4).red(), 200, 4) << "the picture itself";
    }
    EXPECT_TRUE(host->alerts.isEmpty());
}

TEST_F(TLDocumentExporterTest, ConfirmedFileExportsCountAndAFailedWriteIsShown)
{
    const QDir folder(dataHome.filePath(QStringLiteral("exports")));
    ASSERT_TRUE(folder.mkpath(QStringLiteral(".")));
    // A plain file stands where a folder would be needed, so a path below it cannot be opened for
    // writing, whatever the permissions of the user running the test.
    const QString blocker = writeFile(QStringLiteral("exports/blocker"), "a file, not a folder");
    struct Case {
        const char* what;
        QString answer;
        bool toClipboard;
        int counted;
        int alerts;
    };
    // An empty answer stands for a cancelled panel. The unwritable case still counts 1: the count
    // follows the confirmed panel, not the success of the write. The clipboard has no panel and
    // counts 0.
    const Case cases[] = {
        {"written", folder.filePath(QStringLiteral("Pic.png")), false, 1, 0},
        {"cancelled", QString(), false, 0, 0},
        {"unwritable", blocker + QStringLiteral("/Pic.png"), false, 1, 1},
        {"clipboard", QString(), true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both the count and the alerts outlive a round, so each case starts from zero and is
        // judged on its own.
        TLSettings::setIntegerForKey(0, TLSettingsExportCount);
        host->alerts.clear();
        host->exportPanelAnswer = c.answer;
        if (c.toClipboard)
            exporter.exportDocumentToClipboard(*document);
        else
            exporter.exportDocumentAsPNG(*document);
        EXPECT_EQ(exportCount(), 0) << "counted once the panel has gone";
        timers->advance(TLDocumentExporter::kWriteReviewDelay);
        EXPECT_EQ(exportCount(), c.counted);
        // An assertion and not an expectation, because alerts[0] is read next.
        ASSERT_EQ(host->alerts.size(), c.alerts);
        if (c.alerts) {
            EXPECT_TRUE(host->alerts[0].message.contains(c.answer)) << host->alerts[0].message.toStdString();
        }
    }
    // Hidden files are listed too, so that a temporary file with a leading dot would be noticed.
    // The sort is case sensitive, which puts "Pic.png" before "blocker".
    QStringList files = folder.entryList(QDir::Files | QDir::Hidden);
    files.sort();
    EXPECT_EQ(files, (QStringList{"Pic.png", "blocker"})) << "no partial file";
}

TEST_F(TLDocumentExporterTest, TheReviewIsAskedBeforeTheExportIsCounted)
{
    // The twelfth export is due for the review prompt.
    TLSettings::setIntegerForKey(11, TLSettingsExportCount);
    TLSettings::setFloatForKey(50001, TLSettingDrawDistance1Key);
    // Stays at -1 if the prompt never runs, which the comparison with 11 then reports.
    int countWhenAsked = -1;
    // The script runs while the prompt is up, so it sees the stored count as it is at that moment.
    // Rejecting the prompt does not stop the export from being counted: 11 inside, 12 afterwards.
    TLModalRunner::shared().scriptAnswer([&countWhenAsked](QDialog& prompt) {
        countWhenAsked = exportCount();
        prompt.reject();
    });
    host->exportPanelAnswer = dataHome.filePath(QStringLiteral("Pic.jpg"));
    exporter.exportDocumentAsJPEG(*document);
    timers->advance(TLDocumentExporter::kWriteReviewDelay);
    ASSERT_EQ(TLModalRunner::shared().takePresentations().size(), 1);
    EXPECT_EQ(countWhenAsked, 11);
    EXPECT_EQ(exportCount(), 12);
}

TEST_F(TLDocumentExporterTest, TheClipboardExportPutsThePictureOnTheClipboardBehindTheSheet)
{
    // The system clipboard outlives a test; a picture left by an earlier export would let this one
    // pass without writing anything.
    QGuiApplication::clipboard()->clear();
    exporter.exportDocumentToClipboard(*document);
    EXPECT_EQ(host->progress, QStringList{QStringLiteral("Tavlora|Exporting to Clipboard...")});
    EXPECT_EQ(host->hideCount, 1);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(data);
    // PNG is lossless, so unlike the JPEG check above the green value has to be exactly 40.
    const QImage pasted = QImage::fromData(data->data(QStringLiteral("image/png")), "PNG");
    EXPECT_EQ(pasted.size(), QSize(8, 8));
    EXPECT_EQ(pasted.pixelColor(4, 4).green(), 40);
}

// The application's panel: titled "Export", labelled "Export As:", the document's name with the
// one extension, which a name typed without it gets.
TEST_F(TLDocumentExporterTest, TheExportPanelProposesTheNameWithTheOneExtension)
{
    // The real widget host is used here in place of the fixture's recording one, so an actual file
    // dialog is built and its texts can be read.
    TLDocumentWidgetsHost widgets(nullptr);
    QString title, label, proposed;
    QStringList filters;
    TLModalRunner::shared().scriptAnswer([&](QDialog& shown) {
        auto& panel = static_cast<QFileDialog&>(shown);
        title = panel.windowTitle();
        label = panel.labelText(QFileDialog::FileName);
        filters = panel.nameFilters();
        // This is the object name of the line edit inside Qt's own file dialog. If it is not
        // found, the proposed name stays empty and the check below fails.
        if (auto* field = panel.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) proposed = field->text();
        panel.selectFile(dataHome.filePath(QStringLiteral("Typed")));
        // Only the result code is set, so QFileDialog's own accept handling does not run. The name
        // "Typed" has no extension yet and has to come back as "Typed.jpg".
        shown.setResult(QDialog::Accepted);
    });
    EXPECT_EQ(widgets.runExportPanelForDocument(*document, QStringLiteral("jpg")), dataHome.filePath(QStringLiteral("Typed.jpg")));
    EXPECT_EQ(title, "Export");
    EXPECT_EQ(label, "Export As:");
    EXPECT_EQ(proposed, document->displayName() + ".jpg");
    // One filter with three patterns, not three filters.
    EXPECT_EQ(filters, QStringList{"*.jpg *.jpeg *.jpe"});
    TLModalRunner::shared().takePresentations();
}

// A name typed with another extension of the format keeps it; any other gets the format's.
TEST(ExportPanelNamesTest, AKnownExtensionOfTheFormatStaysAndAnyOtherNameGetsTheFormats)
{
    // An extension that is not the format's is kept as part of the name, never replaced: "v1.2"
    // for png becomes "v1.2.png", and "photo.jp2" for jpg becomes "photo.jp2.jpg". Case does not
    // matter, so "TIFF" stays as typed.
    const struct {
        const char* typed;
        const char* extension;
        const char* path;
    } cases[] = {
        {"/p/picture.tif", "tiff", "/p/picture.tif"},     {"/p/picture.TIFF", "tiff", "/p/picture.TIFF"},
        {"/p/photo.jpeg", "jpg", "/p/photo.jpeg"},        {"/p/photo.jp2", "jpg", "/p/photo.jp2.jpg"},
        {"/p/shot.heif", "heic", "/p/shot.heif"},         {"/p/v1.2", "png", "/p/v1.2.png"},
        {"/p/picture.tif", "png", "/p/picture.tif.png"},  {"/p/movie", "mp4", "/p/movie.mp4"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TLFileFormat::pathWithExtensionOfFormat(QString::fromLatin1(c.typed), QString::fromLatin1(c.extension)), c.path) << c.typed;
}

// The panel opens in the exported document's folder, then where the last export went.
TEST_F(TLDocumentExporterTest, TheExportPanelOpensInTheDocumentsFolderThenInTheLastExportFolder)
{
    const QString saved = dataHome.filePath(QStringLiteral("Saved/Pic.tavlora"));
    // Only the folder is created; the document's file need not exist for the panel to open beside
    // it.
    QDir().mkpath(QFileInfo(saved).absolutePath());
    document->setFileURL(saved);
    const QString elsewhere = dataHome.filePath(QStringLiteral("Elsewhere"));
    QDir().mkpath(elsewhere);
    QStringList opened;
    // Scripts the answer to one panel. The path is captured by value because the script runs after
    // this call has returned; the list is captured by reference and outlives both runs.
    const auto answer = [&](const QString& chosen) {
        TLModalRunner::shared().scriptAnswer([&opened, chosen](QDialog& shown) {
            auto& panel = static_cast<QFileDialog&>(shown);
            opened.append(panel.directory().absolutePath());
            panel.selectFile(chosen);
            shown.setResult(QDialog::Accepted);
        });
    };
    answer(elsewhere + QStringLiteral("/picture.tif"));
    EXPECT_EQ(export_panel::runForDocument(nullptr, document.get(), QStringLiteral("Pic"), QStringLiteral("tiff")), elsewhere + QStringLiteral("/picture.tif"));
    answer(elsewhere + QStringLiteral("/again"));
    // The returned path is ignored: this second run is made for the folder it opens in.
    export_panel::runForDocument(nullptr, document.get(), QStringLiteral("Pic"), QStringLiteral("tiff"));
    // The document still has its file in "Saved" at the second run, so "Elsewhere" shows that the
    // last export's folder goes before the document's own.
    EXPECT_EQ(opened, (QStringList{QFileInfo(saved).absolutePath(), elsewhere}));
    TLModalRunner::shared().takePresentations();
}

}  // namespace
}  // namespace doctest
