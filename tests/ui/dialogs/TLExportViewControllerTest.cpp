// The document export dialog over a real active document: choosing formats and what each
// choice prepares, reusing and re-rendering prepared files, failures that leave no file, and the
// ways the dialog ends (export, cancelled panel, failed copy, Cancel), with the files they leave.

#include "tests/support/TemporarySettings.h"

#include "model/documentmodel/TLDocument.h"
#include "model/documentmodel/TLDocumentController.h"
#include "model/documentmodel/TLModalRunner.h"
#include "app/shell/TLAppController.h"
#include "app/shell/TLDocumentExporter.h"
#include "app/shell/TLExportViewController.h"
#include "engine/image/TavImage3.h"
#include "engine/image/layers/TavImageLayers.h"
#include "engine/properties/TavProperties.h"
#include "engine/formats/QVPhotoshopDocumentReader.h"
#include "platform/TLSettings.h"
#include "platform/TavVirtualTimerService.h"
#include "ui/controls/TLSlider.h"
#include "ui/controls/TLTextField.h"
#include "ui/dialogs/TLBoundControls.h"
#include "ui/dialogs/TLByteCountFormatter.h"
#include "ui/dialogs/TLExportButtonView.h"
#include "ui/dialogs/TavExportImage.h"
#include "util/TavDirectoryUtility.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

#include <exiv2/exiv2.hpp>
#include <gtest/gtest.h>
#include <libheif/heif.h>

#include <sys/stat.h>

namespace {

using Options = TLExportImageWriter::Options;

// Notes how a run ended: an export leaves its URL, a cancellation raises a count. The fixture
// hands the same instance to every dialog it opens, so both records add up over the dialogs of one
// test.
class RecordingDelegate : public TLExportViewControllerDelegate {
public:
    void exportControllerDidExportFileAtURL(TLExportViewController&, const QString& url) override { exported.append(url); }
    void exportControllerWasCancelled(TLExportViewController&) override { ++cancelled; }
    QStringList exported;
    int cancelled = 0;
};

// A picture with detail, so that qualities make files of different sizes.
QImage patternPicture(int width, int height)
{
    // Opaque, and built from three patterns that wrap at 256, so neighbouring pixels differ. The
    // pixel at (10, 4), for example, gets 82, 14 and 0. A flat picture would compress to much the
    // same size at any quality, and the size comparisons in the tests would mean nothing.
    QImage picture(width, height, QImage::Format_RGBA8888);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < width; ++x) row[x] = qRgba((x * 7 + y * 3) % 256, (x ^ y) % 256, (x * y / 64) % 256, 255);
    }
    return picture;
}

// (device, inode, modification time): the same file, not written again.
std::tuple<dev_t, ino_t, long, long> fileIdentity(const QString& path)
{
    struct stat st {};
    // The inode changes when a file is replaced by another, the nanoseconds when it is rewritten
    // in place, even within one second. A missing file gives all zeros, so two missing files
    // compare equal.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return {};
    return {st.st_dev, st.st_ino, st.st_mtim.tv_sec, st.st_mtim.tv_nsec};
}

QByteArray contents(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened gives the same empty array as an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A PDF text string: UTF-16 with its byte-order mark.
QByteArray pdfText(const QString& text)
{
    // The bytes begin with FE FF, high byte first: "Pic" becomes FE FF 00 50 00 69 00 63.
    QStringEncoder utf16(QStringEncoder::Utf16BE, QStringEncoder::Flag::WriteBom);
    return utf16(text);
}

long tiffCompression(const QString& path)
{
    auto image = Exiv2::ImageFactory::open(QFile::encodeName(path).toStdString());
    image->readMetadata();
    const auto found = image->exifData().findKey(Exiv2::ExifKey("Exif.Image.Compression"));
    // -1 stands for a missing tag and differs from both values the tests expect, so an untagged
    // file fails the comparison.
    return found == image->exifData().end() ? -1 : found->toLong();
}

QSize heifDecodedSize(const QString& path)
{
    // The context reads from these bytes without copying them, so they have to stay alive until it
    // is freed at the end.
    const QByteArray data = contents(path);
    heif_context* context = heif_context_alloc();
    // Stays invalid (-1 x -1) unless every step succeeds, so a file that cannot be decoded matches
    // no real size.
    QSize size;
    heif_image_handle* handle = nullptr;
    // The order matters: the handle is asked for once the data has been read, and what is acquired
    // at each level is released at that same level. The context is freed on every path.
    if (heif_context_read_from_memory_without_copy(context, data.constData(), size_t(data.size()), nullptr).code == heif_error_Ok &&
        heif_context_get_primary_image_handle(context, &handle).code == heif_error_Ok) {
        heif_image* decoded = nullptr;
        if (heif_decode_image(handle, &decoded, heif_colorspace_RGB, heif_chroma_interleaved_RGBA, nullptr).code == heif_error_Ok) {
            // Measured on the decoded pixels rather than on the handle, so the picture itself has
            // to decode and not just its description.
            size = QSize(heif_image_get_width(decoded, heif_channel_interleaved), heif_image_get_height(decoded, heif_channel_interleaved));
            heif_image_release(decoded);
        }
        heif_image_handle_release(handle);
    }
    heif_context_free(context);
    return size;
}

// Gives each test an active document, a clock that moves when the test advances it, and a place
// for one dialog at a time. Tests open the dialog with openDialog(), pick a format with choose()
// or prepare(), and look at the controller, the files on disk and the presentations kept by the
// shared modal runner.
class ExportDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TLSettings::registerDefaults();
        // Installed before any dialog exists, so that the dialogs' delayed renders land on this
        // clock and can be counted and run on demand.
        TavTimerService::install(timers);
        useDocumentOfSize(64, 48);
    }
    void TearDown() override
    {
        // The dialog goes first, while its document and the timers are still in place. The modal
        // runner and the document controller are shared by all tests, so what this test left in
        // them is cleared as well.
        controller.reset();
        TLModalRunner::shared().takePresentations();
        if (document) documents()->removeDocument(document);
        documents()->setActiveDocument(nullptr);
        TavTimerService::install(nullptr);
    }
    static std::shared_ptr<TLDocumentController> documents() { return TLDocumentController::sharedDocumentController(); }

    // Replaces the active document, so it has to be called before openDialog() by a test that
    // needs another picture. The single layer is called "Pattern", a name the Photoshop test looks
    // for in the written file.
    void useDocumentOfSize(int width, int height, int resolution = 72)
    {
        // Null on the first call, from SetUp. On a later call the previous document has to leave
        // the shared controller, because TearDown removes just the current one.
        if (document) documents()->removeDocument(document);
        auto image = TavImage3::createWithSize(TavSize(width, height));
        image->layers().addLayerWithOSImageUndoTitle(patternPicture(width, height), QStringLiteral("Pattern"))->setName(QStringLiteral("Pattern"));
        image->properties()->setIntegerForKey(resolution, QStringLiteral("resolution"));
        document = TLDocument::create();
        document->setImage(image);
        documents()->addDocument(document);
        documents()->setActiveDocument(document);
    }
    TLExportViewController& openDialog(const QString& documentURL = QStringLiteral("/documents/Pic.tavlora"))
    {
        // The new controller is built before the assignment destroys the old one, so in a test
        // that opens several dialogs two of them exist for a moment.
        controller = std::make_unique<TLExportViewController>();
        controller->setDocumentURL(documentURL);
        controller->setDelegate(delegate);
        // Called for its effect, not its result, once the URL and the delegate are set.
        controller->dialog();
        return *controller;
    }
    // Clicks the real button, so a choice takes the same path as a user's and can be ignored like
    // one. It leaves the render waiting on the clock.
    void choose(int type) { controller->buttonViewForType(type)->button()->click(); }
    // Chooses the format and lets the deferred render run.
    QString prepare(int type)
    {
        choose(type);
        // Moves the clock by exactly the delay, which is enough for the waiting render to run
        // before the URL is read. The URL is empty if the render failed.
        timers->advance(TLExportViewController::kRenderDelay);
        return controller->fileURL();
    }
    QString sizeText() const { return controller->sizeLabel()->text(); }
    // The label and Next of a dialog without a prepared file.
    void expectNothingPrepared()
    {
        EXPECT_TRUE(controller->fileURL().isEmpty());
        EXPECT_EQ(sizeText(), "File size: --");
        EXPECT_FALSE(controller->nextButton()->isEnabled());
        EXPECT_FALSE(controller->isProgress());
        // A failure leaves no timer behind, so no second attempt is waiting.
        EXPECT_EQ(timers->pendingTimerCount(), 0);
    }
    // A confirmed save panel choosing the path.
    static void answerSavePanelWith(const QString& path)
    {
        // The answer runs later, when the panel is shown, so the path is captured by value. The
        // cast is unchecked: the next dialog to be shown must be the save panel.
        TLModalRunner::shared().scriptAnswer([path](QDialog& dialog) {
            auto& panel = static_cast<QFileDialog&>(dialog);
            panel.selectFile(path);
            // Sets the result without calling accept(), which in a QFileDialog makes checks of its
            // own on the chosen path. That lets a test choose a path in a folder that does not
            // exist.
            dialog.setResult(QDialog::Accepted);
        });
    }

    // Declared first, hence destroyed last, after the controller and everything else that might
    // still read a setting.
    TemporarySettings settings;
    std::shared_ptr<TavVirtualTimerService> timers = TavVirtualTimerService::create();
    std::shared_ptr<TLDocument> document;
    // Held here for the whole test, so its records outlive the dialog that reported them.
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
    std::unique_ptr<TLExportViewController> controller;
    // Receives the exported copies. It is separate from the dialog's own temporary folder, which
    // is gone once the dialog ends.
    QTemporaryDir destinations;
};

TEST_F(ExportDialogTest, EachFormatShowsItsOptionsAndPreparesItsFile)
{
    struct Case {
        int type;
        const char* extension;
        bool qualityShown;
        bool compressionShown;
        int gap;
    };
    // JPEG (101) and HEIF (105) share the quality view, TIFF (102) has the compression view, and
    // the other three show neither. The gap of the size label follows from that: 50 with an
    // options view, 10 without.
    const Case cases[] = {{100, "png", false, false, 10}, {101, "jpg", true, false, 50},  {102, "tiff", false, true, 50},
                          {103, "psd", false, false, 10}, {104, "pdf", false, false, 10}, {105, "heic", true, false, 50}};
    auto& dialog = openDialog();
    // 0 is the type before any choice. It belongs to no format, since those run from 100 to 105.
    EXPECT_EQ(dialog.type(), 0);
    EXPECT_EQ(sizeText(), "File size: --");
    EXPECT_FALSE(dialog.nextButton()->isEnabled());
    // All formats are chosen in the same dialog, so each row also checks that the options of the
    // row before are hidden again. HEIF after PDF, for example, has to bring the quality view
    // back.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        choose(c.type);
        EXPECT_EQ(dialog.type(), c.type);
        EXPECT_EQ(dialog.exportfileExtension(), c.extension);
        // This test does not show the dialog, so isVisible() would be false for every view.
        // isVisibleTo() tells whether the view would appear if the dialog did.
        EXPECT_EQ(dialog.jpegView()->isVisibleTo(dialog.dialog()), c.qualityShown);
        EXPECT_EQ(dialog.tiffView()->isVisibleTo(dialog.dialog()), c.compressionShown);
        EXPECT_EQ(dialog.sizeLabelGap(), c.gap);
        // Busy until the deferred render: Next stays off meanwhile.
        EXPECT_TRUE(dialog.isProgress());
        EXPECT_TRUE(dialog.buttonViewForType(c.type)->isProgress());
        EXPECT_EQ(sizeText(), "File size: --");
        EXPECT_FALSE(dialog.nextButton()->isEnabled());
        timers->advance(TLExportViewController::kRenderDelay);

        const QFileInfo file(dialog.fileURL());
        EXPECT_EQ(file.fileName(), QStringLiteral("Pic.") + c.extension);
        // Every format is written to the same folder under the document's base name, so the
        // extension alone keeps the files apart.
        EXPECT_EQ(file.absolutePath(), dialog.uniqueTemporaryDirectory() + "/Export");
        EXPECT_FALSE(dialog.isProgress());
        EXPECT_FALSE(dialog.buttonViewForType(c.type)->isProgress());
        EXPECT_EQ(sizeText(), "File size: " + byte_count::fileSizeText(quint64(file.size())));
        EXPECT_TRUE(dialog.nextButton()->isEnabled());
    }
}

TEST_F(ExportDialogTest, SelectionFollowsTheChoiceAndBusyOrRepeatedChoicesPrepareNothing)
{
    auto& dialog = openDialog();
    QPushButton* png = dialog.buttonViewForType(100)->button();
    QPushButton* jpeg = dialog.buttonViewForType(101)->button();
    EXPECT_EQ(dialog.selectedViewButton(), nullptr);

    choose(100);  // the first choice deselects nothing
    EXPECT_EQ(dialog.selectedViewButton(), dialog.buttonViewForType(100));
    EXPECT_TRUE(TLExportButtonView::isButtonSelected(*png));
    choose(101);  // busy: ignored
    EXPECT_EQ(dialog.type(), 100);
    EXPECT_FALSE(TLExportButtonView::isButtonSelected(*jpeg));
    // Still the one render of the first choice: the ignored click neither added a second nor
    // cancelled the first.
    EXPECT_EQ(timers->pendingTimerCount(), 1);
    timers->advance(TLExportViewController::kRenderDelay);
    // Taken after the render, so that the repeated click below can be shown to leave the very same
    // file untouched.
    const auto prepared = fileIdentity(dialog.fileURL());

    choose(100);  // the current choice: highlighted again, nothing prepared
    EXPECT_TRUE(TLExportButtonView::isButtonSelected(*png));
    EXPECT_FALSE(dialog.isProgress());
    EXPECT_EQ(timers->pendingTimerCount(), 0);
    EXPECT_EQ(fileIdentity(dialog.fileURL()), prepared);

    choose(101);
    EXPECT_FALSE(TLExportButtonView::isButtonSelected(*png));
    EXPECT_TRUE(TLExportButtonView::isButtonSelected(*jpeg));
}

TEST_F(ExportDialogTest, AFormatChosenAgainReusesItsFileWhileItsOptionsHold)
{
    auto& dialog = openDialog();
    const QString jpeg = prepare(101);
    const auto firstRender = fileIdentity(jpeg);
    prepare(100);
    // choose() rather than prepare(): the clock stands still, so whatever is offered now cannot
    // come from a new render.
    choose(101);
    // Reused at once: no render waits, the same file is offered.
    EXPECT_EQ(timers->pendingTimerCount(), 0);
    EXPECT_FALSE(dialog.isProgress());
    EXPECT_EQ(dialog.fileURL(), jpeg);
    EXPECT_EQ(fileIdentity(jpeg), firstRender);
    EXPECT_TRUE(dialog.nextButton()->isEnabled());

    // The quality changed under HEIF: the JPEG of the old quality is not offered again.
    const qint64 bestSize = QFileInfo(jpeg).size();
    // The quality belongs to the dialog and not to one format, so a value typed under HEIF also
    // makes the earlier JPEG out of date.
    prepare(105);
    dialog.qualityTextField()->textFieldAction(QStringLiteral("30"));
    // Lets the HEIF render finish. While it waits the dialog is busy, and the choice of JPEG on
    // the next line would be ignored.
    timers->advance(TLExportViewController::kRenderDelay);
    prepare(101);
    // The new JPEG replaces the old one under the same path, so the URL cannot tell them apart;
    // the smaller size does.
    EXPECT_EQ(dialog.fileURL(), jpeg);
    EXPECT_LT(QFileInfo(jpeg).size(), bestSize);
}

TEST_F(ExportDialogTest, ReleasingTheQualitySliderRendersTheFormatAgain)
{
    auto& dialog = openDialog();
    dialog.dialog()->show();
    // The slider needs its real geometry, because the mouse positions below are worked out from
    // its width and height.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.dialog()));
    const QString jpeg = prepare(101);
    const qint64 bestSize = QFileInfo(jpeg).size();

    TLSlider* slider = dialog.qualitySlider();
    // A tenth of the way along the slider, well inside the lower half, which is why the quality is
    // expected below 0.5 after the release.
    const QPoint low(slider->width() / 10, slider->height() / 2);
    QTest::mousePress(slider, Qt::LeftButton, {}, low);
    QTest::mouseMove(slider, low + QPoint(1, 0));
    EXPECT_EQ(timers->pendingTimerCount(), 0) << "nothing renders while the knob is dragged";
    QTest::mouseRelease(slider, Qt::LeftButton, {}, low + QPoint(1, 0));
    EXPECT_LT(dialog.exportImage()->compressionQuality(), 0.5);
    // The file of the old quality is withdrawn at once, before the new one exists, so Next cannot
    // export a file that no longer matches the slider.
    EXPECT_EQ(sizeText(), "File size: --");
    EXPECT_FALSE(dialog.nextButton()->isEnabled());
    timers->advance(TLExportViewController::kRenderDelay);

    EXPECT_EQ(dialog.fileURL(), jpeg);
    const qint64 lowSize = QFileInfo(jpeg).size();
    EXPECT_LT(lowSize, bestSize);
    EXPECT_EQ(sizeText(), "File size: " + byte_count::fileSizeText(quint64(lowSize)));
    EXPECT_TRUE(dialog.nextButton()->isEnabled());
}

TEST_F(ExportDialogTest, TheCompressionSwitchRendersTheTIFFAgain)
{
    auto& dialog = openDialog();
    const QString tiff = prepare(102);
    // A new dialog compresses its TIFF. The switch below turns that off, and 1 is the TIFF value
    // for uncompressed data.
    EXPECT_EQ(tiffCompression(tiff), 5);
    dialog.compressionSwitch()->click();
    EXPECT_FALSE(dialog.exportImage()->isTiffCompressed());
    EXPECT_FALSE(dialog.nextButton()->isEnabled());
    timers->advance(TLExportViewController::kRenderDelay);
    // The path is still that of the first render, so the file there has been written anew.
    EXPECT_EQ(tiffCompression(tiff), 1);
    EXPECT_TRUE(dialog.nextButton()->isEnabled());
}

TEST_F(ExportDialogTest, FailuresPrepareNoFileAndShowNoAlert)
{
    // Longer than the 255 bytes Linux file systems commonly allow for one name. The export takes
    // its name from the document, so the folder can be made but the file in it cannot.
    const QString longName = QString(300, QLatin1Char('n')) + QStringLiteral(".tavlora");
    struct Case {
        const char* what;
        QString documentURL;
        int type;
        bool blockExportFolder;
    };
    const Case cases[] = {{"export folder cannot be made", QStringLiteral("/d/Pic.tavlora"), 100, true},
                          {"write fails", "/d/" + longName, 100, false},
                          {"Photoshop export fails", "/d/" + longName, 103, false},
                          {"no document file", QString(), 101, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto& dialog = openDialog(c.documentURL);
        if (c.blockExportFolder) {
            // A plain file in the place of the folder keeps the folder from being made. It can be
            // put there only after the dialog is open, because each dialog has a temporary
            // directory of its own.
            QFile blocker(dialog.uniqueTemporaryDirectory() + "/Export");
            ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
        }
        choose(c.type);
        timers->advance(TLExportViewController::kRenderDelay);
        expectNothingPrepared();
        EXPECT_FALSE(dialog.buttonViewForType(c.type)->isProgress());
        // Also holds where the folder is missing or a plain file stands in its place, since QDir
        // then lists nothing.
        EXPECT_EQ(QDir(dialog.uniqueTemporaryDirectory() + "/Export").entryList(QDir::Files), QStringList());
        EXPECT_TRUE(TLModalRunner::shared().takePresentations().isEmpty());
    }
}

TEST_F(ExportDialogTest, NextCopiesThePreparedFileAndEndsTheRun)
{
    auto& dialog = openDialog();
    const QString prepared = prepare(100);
    const QString folder = dialog.uniqueTemporaryDirectory();
    // The twelfth export is due for the review prompt.
    TLSettings::setIntegerForKey(11, TLSettingsExportCount);
    TLSettings::setFloatForKey(50001, TLSettingDrawDistance1Key);
    const QString destination = destinations.filePath(QStringLiteral("Chosen.png"));
    QString proposedName;
    // Runs during the click on Next below, while the locals it captures by reference are still
    // alive.
    TLModalRunner::shared().scriptAnswer([&](QDialog& shown) {
        auto& panel = static_cast<QFileDialog&>(shown);
        // The object name of the name field in Qt's own file dialog. Without such a field the
        // proposed name stays empty and the comparison below fails.
        if (auto* field = panel.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) proposedName = field->text();
        EXPECT_EQ(panel.nameFilters(), QStringList{"*.png"});
        // Chosen without an extension, whereas the expected destination ends in ".png": the export
        // has to add it.
        panel.selectFile(destinations.filePath(QStringLiteral("Chosen")));
        shown.setResult(QDialog::Accepted);
    });
    // Read before the click, because the prepared file is removed when the dialog ends.
    const QByteArray bytes = contents(prepared);
    dialog.nextButton()->click();

    EXPECT_EQ(proposedName, "Pic.png");
    EXPECT_EQ(contents(destination), bytes);
    EXPECT_EQ(dialog.dialog()->result(), 1);
    EXPECT_EQ(delegate->exported, QStringList{destination});
    EXPECT_FALSE(dialog.dialog()->isVisible());
    EXPECT_FALSE(QFileInfo::exists(folder)) << "the prepared files go with the dialog";

    // Discards the record of the save panel, so that the list taken further down holds the review
    // prompt alone.
    TLModalRunner::shared().takePresentations();
    EXPECT_EQ(TLSettings::integerForKey(TLSettingsExportCount), 11) << "the export is counted after the dialog has gone";
    // The dialog is destroyed before the clock moves: the count and the prompt must not depend on
    // it still being there.
    controller.reset();
    TLModalRunner::shared().scriptAnswer([](QDialog& prompt) { prompt.reject(); });
    timers->advance(TLDocumentExporter::kWriteReviewDelay);
    const auto prompts = TLModalRunner::shared().takePresentations();
    ASSERT_EQ(prompts.size(), 1);
    EXPECT_EQ(prompts[0].text, QStringLiteral("Write A Review"));
    EXPECT_EQ(TLSettings::integerForKey(TLSettingsExportCount), 12);
}

TEST_F(ExportDialogTest, ACancelledPanelOrAFailedCopyKeepsTheDialogOpen)
{
    auto& dialog = openDialog();
    dialog.dialog()->show();
    const QString prepared = prepare(101);

    // No answer is scripted, and the runner treats that as a cancelled panel.
    dialog.nextButton()->click();  // the panel, cancelled
    EXPECT_EQ(TLModalRunner::shared().takePresentations().size(), 1);

    // The folder in this path does not exist, so the panel is confirmed but the copy fails.
    const QString unreachable = destinations.filePath(QStringLiteral("missing folder/Pic.jpg"));
    answerSavePanelWith(unreachable);
    dialog.nextButton()->click();
    const auto shown = TLModalRunner::shared().takePresentations();
    // In the order shown: the save panel first, then the message about the failed copy.
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[1].className, "QMessageBox");
    EXPECT_TRUE(shown[1].text.contains(unreachable)) << shown[1].text.toStdString();
    EXPECT_FALSE(shown[1].informativeText.isEmpty()) << "the reason";

    EXPECT_TRUE(dialog.dialog()->isVisible());
    EXPECT_TRUE(QFileInfo::exists(prepared));
    EXPECT_TRUE(dialog.nextButton()->isEnabled());
    EXPECT_TRUE(delegate->exported.isEmpty());
    // A successful export is counted after the click rather than during it, so the clock moves
    // before the count is read.
    timers->advance(1);
    EXPECT_EQ(TLSettings::integerForKey(TLSettingsExportCount), 0) << "nothing was exported";
}

TEST_F(ExportDialogTest, CancelAndEscapeEndTheRunWithZeroAndRemoveThePreparedFiles)
{
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Escape" : "Cancel");
        auto& dialog = openDialog();
        dialog.dialog()->show();
        prepare(100);
        // With the PNG ready and the JPEG waiting, ending the dialog has both a file to remove and
        // a timer to drop.
        choose(101);  // still waiting for its render
        // Asked for while the dialog is still open, so that the path can be checked once it has
        // ended.
        const QString folder = dialog.uniqueTemporaryDirectory();
        if (escape)
            QTest::keyClick(dialog.dialog(), Qt::Key_Escape);
        else
            dialog.cancelButton()->click();
        // A QDialog's result is 0 from the start, so this alone does not show that the run ended;
        // the hidden window and the missing folder do.
        EXPECT_EQ(dialog.dialog()->result(), 0);
        EXPECT_FALSE(dialog.dialog()->isVisible());
        EXPECT_FALSE(QFileInfo::exists(folder));
        EXPECT_EQ(timers->pendingTimerCount(), 0) << "the waiting render is dropped";
    }
    // One for each pass of the loop, counted by the delegate both dialogs share.
    EXPECT_EQ(delegate->cancelled, 2);
    EXPECT_TRUE(delegate->exported.isEmpty());

    // Dropped without being closed: the folder goes all the same.
    auto& dialog = openDialog();
    prepare(100);
    const QString folder = dialog.uniqueTemporaryDirectory();
    // Neither Cancel nor Next was used here, so it is the controller's destruction that removes
    // the folder.
    controller.reset();
    EXPECT_FALSE(QFileInfo::exists(folder));
}

TEST_F(ExportDialogTest, TheExportIsNamedAfterTheDocumentWithoutItsExtension)
{
    EXPECT_EQ(TLExportViewController::exportBaseNameForDocumentURL("/d/Pic.tavlora"), "Pic");
    // Both extensions go when the document is zipped, while "My.Pic" below keeps the dot inside
    // its name and a plain ".zip" is dropped on its own.
    EXPECT_EQ(TLExportViewController::exportBaseNameForDocumentURL("/d/Pic.tavlora.zip"), "Pic");
    EXPECT_EQ(TLExportViewController::exportBaseNameForDocumentURL("/d/My.Pic.tavlora"), "My.Pic");
    EXPECT_EQ(TLExportViewController::exportBaseNameForDocumentURL("/d/Archive.zip"), "Archive");
}

TEST_F(ExportDialogTest, TheApplicationRunsTheDialogAsAModalSheetAndDropsItAfterwards)
{
    // Evaluated anew at each call: before the panel opens, while it is up, and after it has
    // closed.
    const auto temporaryFolders = [] { return QDir(TavDirectoryUtility::temporaryItemsDirectory()).entryList(QDir::Dirs | QDir::NoDotAndDotDot); };
    const QStringList before = temporaryFolders();
    TLModalRunner::shared().scriptAnswer([&](QDialog& shown) {
        EXPECT_EQ(shown.windowModality(), Qt::WindowModal);
        EXPECT_EQ(temporaryFolders().size(), before.size() + 1) << "the dialog's own folder";
        // The application creates this dialog itself, so the fixture's controller is not involved
        // and the button has to be found by its text.
        for (QPushButton* button : shown.findChildren<QPushButton*>())
            if (button->text() == "Cancel") button->click();
    });
    TLAppController::sharedInstance()->showExportDocumentPanel(QStringLiteral("/d/Pic.tavlora"));
    const auto shown = TLModalRunner::shared().takePresentations();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].windowTitle, "Export");
    // Compares the names and not just the number, so it is the dialog's own folder that has gone.
    EXPECT_EQ(temporaryFolders(), before);
}

// A 4000 x 3000 picture at 300 dpi, as every format writes it.
TEST_F(ExportDialogTest, TheFilesOfALargePicture)
{
    // Replaces the small document from SetUp. The resolution matters for the PDF, whose page is
    // measured in points and not in pixels.
    useDocumentOfSize(4000, 3000, 300);
    auto& dialog = openDialog();

    EXPECT_EQ(QImageReader(prepare(100)).size(), QSize(4000, 3000));

    const QString pdf = prepare(104);
    const QByteArray pdfBytes = contents(pdf);
    // Latin-1 turns each byte into one character, so the binary parts of the PDF do not disturb
    // the search for the page size.
    const auto mediaBox = QRegularExpression(QStringLiteral("/MediaBox \\[0 0 ([0-9.]+) ([0-9.]+)\\]")).match(QString::fromLatin1(pdfBytes));
    ASSERT_TRUE(mediaBox.hasMatch());
    // Points are 1/72 inch: 4000 pixels at 300 dpi are 4000 / 300 * 72 = 960 points, and 3000 are
    // 720.
    EXPECT_EQ(QSizeF(mediaBox.captured(1).toDouble(), mediaBox.captured(2).toDouble()), QSizeF(960, 720));
    // The encoded text can be searched for as it is, because none of its bytes is a parenthesis or
    // a backslash, which a PDF string would have to escape.
    EXPECT_TRUE(pdfBytes.contains("/Title (" + pdfText(QStringLiteral("Pic")) + ")"));
    EXPECT_TRUE(pdfBytes.contains("/Creator (" + pdfText(QStringLiteral("Tavlora")) + ")"));

    QVPhotoshopDocumentReader reader(prepare(103));
    const auto* photoshop = reader.document();
    // Has to stop the test on failure, since the pointer is dereferenced right after; the layer
    // count below guards the first layer in the same way.
    ASSERT_TRUE(photoshop);
    EXPECT_EQ(photoshop->width, 4000);
    EXPECT_EQ(photoshop->height, 3000);
    ASSERT_EQ(photoshop->layers.size(), 1);
    EXPECT_EQ(photoshop->layers[0].layer.name, "Pattern");

    EXPECT_EQ(heifDecodedSize(prepare(105)), QSize(4000, 3000));

    // The comparison below needs a starting quality well above the one typed in, so the test stops
    // here if the default is another.
    ASSERT_FLOAT_EQ(dialog.exportImage()->compressionQuality(), 0.9f);
    const qint64 fine = QFileInfo(prepare(101)).size();
    dialog.qualityTextField()->textFieldAction(QStringLiteral("30"));
    timers->advance(TLExportViewController::kRenderDelay);
    EXPECT_LT(QFileInfo(dialog.fileURL()).size(), fine);
}

}  // namespace
