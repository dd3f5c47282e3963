// The layer export dialog over a real active document: the files each format prepares from the
// frames, the destination folder and its memory, and the ways the dialog ends.

#include "tests/ui/dialogs/FramesDocumentFixture.h"

#include "ui/dialogs/TLByteCountFormatter.h"
#include "ui/dialogs/TLExportButtonView.h"
#include "ui/dialogs/TLExportDialogSupport.h"
#include "ui/dialogs/TLExportLayersViewController.h"
#include "util/TavDirectoryUtility.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMovie>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <poppler-qt6.h>

namespace exportlayerstest {

// A test adds frames to the active document, opens the dialog, clicks a format and moves the
// timers on, which yields the prepared files, and then exports them into a folder. The fixture
// owns the one open controller, and opening another replaces it. SetUp provides a document of 40
// by 30 pixels at 144 dots per inch, which a test may replace with its own.
class ExportLayersTest : public framesfixture::FramesDocumentTest {
protected:
    void SetUp() override
    {
        FramesDocumentTest::SetUp();
        useDocumentOfSize(40, 30, 144);
    }
    void TearDown() override
    {
        // The controller goes first, while everything the base fixture set up is still in place.
        controller.reset();
        FramesDocumentTest::TearDown();
    }
    TLExportLayersViewController& openDialog(const QString& documentURL = QStringLiteral("/documents/Picture.tavlora"))
    {
        // Replacing the controller destroys the previous one, so a reference from an earlier
        // openDialog call must not be used after this.
        controller = std::make_unique<TLExportLayersViewController>();
        // The address is set before the dialog is made. Its base name, Picture, is the stem of the
        // exported files' names.
        controller->setDocumentURL(documentURL);
        controller->dialog();
        return *controller;
    }
    // Chooses the format and lets the deferred render run.
    QStringList prepare(int format)
    {
        controller->buttonViewForFormat(format)->button()->click();
        // Moves the timers on by exactly the delay, so the render has run before the list of files
        // is read and the test need not wait in real time.
        timers->advance(TLExportLayersViewController::kRenderDelay);
        return controller->exportedImageURLs();
    }
    QStringList exportInto(const QString& folder)
    {
        // The answer has to be ready before the click, because the panel opens during it.
        answerPanelWith(folder);
        controller->browseButton()->click();
        controller->nextButton()->click();
        // Lists whatever is in the folder, sorted by name, so stray or leftover files show up in
        // the comparison as well.
        return QDir(folder).entryList(QDir::Files, QDir::Name);
    }
    std::unique_ptr<TLExportLayersViewController> controller;
};

TEST_F(ExportLayersTest, NumberedFilesHoldTheFramesBottomFirstWithTheAlwaysVisibleLayers)
{
    struct Case {
        int format;
        int frames;
        QStringList exported;
        int gap;
        bool qualityShown;
    };
    // A single frame gives a plain file name; with several, the number counts from 1 and stands in
    // brackets.
    const Case cases[] = {
        {TLExportLayersViewController::kJPEGFiles, 1, {"Picture.jpg"}, 140, true},
        {TLExportLayersViewController::kJPEGFiles, 3, {"Picture(1).jpg", "Picture(2).jpg", "Picture(3).jpg"}, 140, true},
        {TLExportLayersViewController::kPNGFiles, 3, {"Picture(1).png", "Picture(2).png", "Picture(3).png"}, 90, false},
    };
    const QColor colors[] = {Qt::red, Qt::green, Qt::blue};
    int run = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.exported.join(' ').toStdString());
        // A new document for each case, so frames do not pile up from one case to the next.
        useDocumentOfSize(40, 30);
        for (int i = 0; i < c.frames; ++i) addFrame(colors[i]);
        // A white corner over every frame, no frame of its own.
        markAlwaysVisible(addFrame(Qt::white, QRect(0, 0, 8, 8)));
        auto& dialog = openDialog();
        const QStringList prepared = prepare(c.format);
        ASSERT_EQ(prepared.size(), c.frames);
        // The label shows the size of all prepared files together, not that of a single one.
        quint64 total = 0;
        for (const QString& file : prepared) total += quint64(QFileInfo(file).size());
        EXPECT_EQ(dialog.sizeLabel()->text(), byte_count::fileSizeText(total));
        EXPECT_TRUE(dialog.nextButton()->isEnabled());
        EXPECT_EQ(dialog.sizeLabelGap(), c.gap);
        EXPECT_EQ(dialog.JPGQualityContainerView()->isVisibleTo(dialog.dialog()), c.qualityShown);
        EXPECT_FALSE(dialog.PDFQualityContainerView()->isVisibleTo(dialog.dialog()));
        EXPECT_TRUE(dialog.directoryContainerView()->isVisibleTo(dialog.dialog()));

        // Files of the same names are replaced without asking.
        const QString folder = destinations.filePath(QString::number(run++));
        QDir().mkpath(folder);
        QFile stale(folder + QLatin1Char('/') + c.exported.first());
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
        // Three bytes that are no picture: if this file survived the export, loading it below
        // would give a null image.
        stale.write("old");
        stale.close();
        EXPECT_EQ(exportInto(folder), c.exported);
        EXPECT_EQ(dialog.dialog()->result(), 1);
        for (int i = 0; i < c.frames; ++i) {
            // File i must hold the colour added as number i, which is what bottom first means
            // here.
            const QImage written(folder + QLatin1Char('/') + c.exported[i]);
            ASSERT_FALSE(written.isNull()) << i;
            // The point (30, 20) lies outside the 8 by 8 corner and (3, 3) inside it. JPEG changes
            // colours slightly, hence a few degrees of hue and a lower limit for white instead of
            // exact values.
            EXPECT_NEAR(QColor(written.pixel(30, 20)).hue(), colors[i].hue(), 3) << i;
            EXPECT_GT(qGray(written.pixel(3, 3)), 245) << i;
        }
        // A successful export takes its temporary folder with it.
        EXPECT_FALSE(QFileInfo::exists(dialog.uniqueTemporaryDirectory()));
    }
}

TEST_F(ExportLayersTest, ThePDFHasAJPEGPageOfItsFramesPointSizePerFrame)
{
    for (const QColor& color : {QColor(Qt::red), QColor(Qt::green), QColor(Qt::blue)}) addFrame(color);
    auto& dialog = openDialog();
    const QStringList prepared = prepare(TLExportLayersViewController::kPDF);
    ASSERT_EQ(prepared.size(), 1);
    EXPECT_EQ(QFileInfo(prepared[0]).fileName(), "Picture.pdf");
    EXPECT_EQ(dialog.sizeLabelGap(), 140);
    EXPECT_TRUE(dialog.PDFQualityContainerView()->isVisibleTo(dialog.dialog()));
    QFile file(prepared[0]);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // DCTDecode is the PDF filter name for JPEG data, so finding it in the raw bytes shows how the
    // pictures are stored.
    EXPECT_TRUE(file.readAll().contains("/DCTDecode")) << "the pages hold JPEG pictures";
    const auto pdf = Poppler::Document::load(prepared[0]);
    ASSERT_TRUE(pdf);
    ASSERT_EQ(pdf->numPages(), 3);
    // 40 × 30 pixels at 144 dots per inch.
    EXPECT_EQ(pdf->page(0)->pageSizeF(), QSizeF(20, 15));
    EXPECT_EQ(pdf->info(QStringLiteral("Creator")), "Tavlora");
}

// The dialog's own answer to the GIF button: the frames as an animated GIF at the animation's rate.
TEST_F(ExportLayersTest, TheGIFPlaysTheFramesInTurn)
{
    // Ten frames per second make 1000 / 10 = 100 ms per frame, the delay checked below. GIF counts
    // delays in hundredths of a second, so this one is exact.
    TLSettings::setIntegerForKey(10, TLSettingsAnimationEditorFPS);
    const QColor colors[] = {Qt::red, Qt::green, Qt::blue};
    for (const QColor& color : colors) addFrame(color);
    auto& dialog = openDialog();
    const QStringList prepared = prepare(TLExportLayersViewController::kAnimatedGIF);
    ASSERT_EQ(prepared.size(), 1);
    EXPECT_FALSE(dialog.isProgress());
    EXPECT_EQ(dialog.sizeLabelGap(), 180);
    QMovie movie(prepared[0]);
    ASSERT_TRUE(movie.isValid());
    EXPECT_EQ(movie.frameCount(), 3);
    for (const QColor& color : colors) {
        // The first jump lands on the first frame, so the loop meets the colours in the order they
        // were added.
        ASSERT_TRUE(movie.jumpToNextFrame());
        EXPECT_EQ(movie.nextFrameDelay(), 100);
        const QColor shown = movie.currentImage().pixelColor(20, 15);
        // A small tolerance leaves room for the GIF's colour palette.
        EXPECT_NEAR(shown.red(), color.red(), 2);
        EXPECT_NEAR(shown.green(), color.green(), 2);
        EXPECT_NEAR(shown.blue(), color.blue(), 2);
    }
}

TEST_F(ExportLayersTest, TheChosenFolderIsShownAndOfferedAgainWhileItExists)
{
    addFrame(Qt::red);
    auto& first = openDialog();
    EXPECT_EQ(first.exportDirectoryURL(), TavDirectoryUtility::downloadsDirectory());
    // Nothing to export yet: the browse button opens nothing.
    first.browseButton()->click();
    EXPECT_TRUE(TLModalRunner::shared().takePresentations().isEmpty());

    prepare(TLExportLayersViewController::kPNGFiles);
    const QString chosen = destinations.filePath(QStringLiteral("Frames"));
    QDir().mkpath(chosen);
    answerPanelWith(chosen);
    first.browseButton()->click();
    EXPECT_EQ(first.exportDirectoryURL(), chosen);
    // The field shows the canonical path, which can differ from the chosen one where a folder on
    // the way is a symbolic link.
    EXPECT_EQ(first.exportDirectoryTextField()->text(), QFileInfo(chosen).canonicalFilePath());
    EXPECT_FALSE(first.exportDirectoryTextField()->isReadOnly());
    // The dialog is cancelled, not finished, so the next opening shows that choosing a folder is
    // enough to have it remembered.
    first.cancelButton()->click();
    EXPECT_EQ(first.dialog()->result(), 0);

    EXPECT_EQ(openDialog().exportDirectoryURL(), chosen);
    QDir(chosen).removeRecursively();
    // The remembered folder is gone by now, so the dialog falls back to the downloads folder.
    EXPECT_EQ(openDialog().exportDirectoryURL(), TavDirectoryUtility::downloadsDirectory());
}

// A folder typed into the field is where Next puts the files, made when it does not exist yet, and
// it is offered again.
TEST_F(ExportLayersTest, NextExportsIntoTheTypedFolderMadeWhenMissing)
{
    addFrame(Qt::red);
    addFrame(Qt::green);
    auto& dialog = openDialog();
    dialog.dialog()->show();
    prepare(TLExportLayersViewController::kAnimatedGIF);
    // Neither New nor Frames exists yet, so the whole path has to be made.
    const QString typed = destinations.filePath(QStringLiteral("New/Frames"));
    QLineEdit* field = dialog.exportDirectoryTextField();
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, typed);
    // Next is clicked straight after typing, with no Return and no browse panel, so it has to take
    // the text as it stands in the field.
    dialog.nextButton()->click();
    // Neither a panel nor an alert may have come up on the way.
    EXPECT_TRUE(TLModalRunner::shared().takePresentations().isEmpty());
    EXPECT_EQ(dialog.dialog()->result(), 1);
    EXPECT_EQ(QDir(typed).entryList(QDir::Files), QStringList{QStringLiteral("Picture.gif")});
    EXPECT_EQ(openDialog().exportDirectoryURL(), typed);
}

TEST_F(ExportLayersTest, WithoutFramesNextIsEnabledAndDoesNothing)
{
    auto& dialog = openDialog();
    EXPECT_EQ(dialog.buttonViewForFormat(TLExportLayersViewController::kPNGFiles)->button()->text(), "PNG\nFiles");
    EXPECT_TRUE(prepare(TLExportLayersViewController::kJPEGFiles).isEmpty());
    // No files are prepared, yet this is not an error: Next stays on, and the click below shows
    // and exports nothing.
    EXPECT_TRUE(dialog.nextButton()->isEnabled());
    EXPECT_EQ(dialog.sizeLabel()->text(), "File size: --");
    dialog.nextButton()->click();
    EXPECT_TRUE(TLModalRunner::shared().takePresentations().isEmpty());

    // The PDF of no page cannot be written: Next stays off.
    dialog.buttonViewForFormat(TLExportLayersViewController::kPDF)->button()->click();
    timers->advance(TLExportLayersViewController::kRenderDelay);
    // ASSERT because the next line reads the error's code and needs one to be there.
    ASSERT_TRUE(dialog.exportError());
    EXPECT_EQ(dialog.exportError()->code, 512);
    EXPECT_FALSE(dialog.nextButton()->isEnabled());
}

TEST_F(ExportLayersTest, AFailedCopyIsReportedAndKeepsTheDialogAndItsFiles)
{
    addFrame(Qt::red);
    addFrame(Qt::green);
    auto& dialog = openDialog();
    dialog.dialog()->show();
    const QStringList prepared = prepare(TLExportLayersViewController::kPNGFiles);
    const QString chosen = destinations.filePath(QStringLiteral("Gone"));
    QDir().mkpath(chosen);
    answerPanelWith(chosen);
    // The folder still exists at this point, so the dialog accepts it. It is taken away only
    // afterwards, which makes the copy fail and not the choice.
    dialog.browseButton()->click();
    // A file where the folder was: no folder can be made there.
    QDir(chosen).removeRecursively();
    QFile blocking(chosen);
    ASSERT_TRUE(blocking.open(QIODevice::WriteOnly));
    blocking.close();
    // Drops the record of the browse panel, so only what Next brings up is counted below.
    TLModalRunner::shared().takePresentations();

    dialog.nextButton()->click();
    const auto shown = TLModalRunner::shared().takePresentations();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].text.contains(chosen + QStringLiteral("/Picture(1).png"))) << shown[0].text.toStdString();
    EXPECT_TRUE(dialog.dialog()->isVisible());
    // The prepared files have to survive a failed copy, so that the export can be tried again from
    // the open dialog.
    for (const QString& file : prepared) EXPECT_TRUE(QFileInfo::exists(file));
}

// The copy step every export dialog ends with stops at the first failure and names what arrived.
TEST(ExportDialogSupportTest, CopiesStopAtTheFirstFailureAndNameTheFilesWritten)
{
    QTemporaryDir folder;
    // Writes a small source file and returns its path. The lambda returns a value, so it has to
    // use EXPECT.
    const auto file = [&folder](const QString& name) {
        QFile made(folder.filePath(name));
        EXPECT_TRUE(made.open(QIODevice::WriteOnly));
        made.write("frame");
        return made.fileName();
    };
    // The folder missing is never made, so the copy to this target fails.
    const QString missing = folder.filePath(QStringLiteral("missing/b.png"));
    // Each entry is a source and its target. The first can succeed, the second cannot, and the
    // third could but must not be tried.
    const QList<export_dialog::Copy> copies{{file("a"), folder.filePath(QStringLiteral("a.png"))},
                                            {file("b"), missing},
                                            {file("c"), folder.filePath(QStringLiteral("c.png"))}};
    EXPECT_FALSE(export_dialog::copyPreparedFilesReportingFailure(nullptr, copies));
    const auto shown = TLModalRunner::shared().takePresentations();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].text.contains(missing));
    // The further text names what was already written, here just a.png.
    EXPECT_TRUE(shown[0].informativeText.contains(QStringLiteral("a.png"))) << shown[0].informativeText.toStdString();
    EXPECT_TRUE(QFileInfo::exists(folder.filePath(QStringLiteral("a.png"))));
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("c.png"))));
}

}  // namespace exportlayerstest
