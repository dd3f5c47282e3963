// The animation export dialog over a real active document: what each format makes of the frame
// ticks, the sizes it exports at, the movies with and without transparency, and the ways it ends.

#include "tests/model/timelapse/MovieProbe.h"
#include "tests/ui/dialogs/FramesDocumentFixture.h"

#include "app/animation/TLExportAnimationViewController.h"
#include "engine/storage/TavStorage2.h"
#include "ui/dialogs/TLBoundControls.h"
#include "ui/dialogs/TLByteCountFormatter.h"
#include "ui/dialogs/TLExportButtonView.h"
#include "util/TavDirectoryUtility.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QPushButton>
#include <QtEndian>

namespace exportanimationtest {

// Builds a 40 × 30 document played at 10 frames per second, so one tick is 100 ms in each format.
// A test adds frames, opens the dialog, and calls prepare to choose a format and get the path of
// the rendered file. The timers are advanced by hand, while a movie's writer finishes in real time
// and is waited for.
class ExportAnimationTest : public framesfixture::FramesDocumentTest {
protected:
    void SetUp() override
    {
        FramesDocumentTest::SetUp();
        TLSettings::setIntegerForKey(10, TLSettingsAnimationEditorFPS);
        useDocumentOfSize(40, 30);
    }
    void TearDown() override
    {
        // The dialog works on the active document, so it is destroyed before the base class takes
        // that down.
        controller.reset();
        FramesDocumentTest::TearDown();
    }
    TLExportAnimationViewController& openDialog()
    {
        // Replaces any earlier dialog. The returned reference is valid only until controller is
        // reset or another dialog is opened.
        controller = std::make_unique<TLExportAnimationViewController>();
        // The movie writer names its file after the active document's.
        document->setFileURL(QStringLiteral("/documents/Walk.tavlora"));
        // Has to precede the first render, because the exported file takes its name from the
        // document: Walk.tavlora becomes Walk.gif.
        controller->setDocumentURL(document->fileURL());
        controller->dialog();
        return *controller;
    }
    // Runs the deferred render and waits for a movie's writer to report back.
    QString render()
    {
        // Choosing a format or ticking a box only schedules the render. Nothing is written until
        // this delay has passed on the test's timers.
        timers->advance(TLExportAnimationViewController::kRenderDelay);
        waitWhile([this] { return controller->isProgress(); });
        EXPECT_FALSE(controller->isProgress());
        // Empty when the render failed or there was nothing to render.
        return controller->exportedURL();
    }
    // Returns the file of the new format; the one prepared before it is removed by the dialog once
    // it is no longer offered.
    QString prepare(int format)
    {
        controller->buttonViewForFormat(format)->button()->click();
        return render();
    }
    void tick(TLBoundCheckBox* box)
    {
        box->click();
        render();
    }
    // Red, green twice as long, blue.
    void addThreeFrames()
    {
        // The durations 1, 2 and 1 make four ticks in all.
        addFrame(Qt::red);
        addFrame(Qt::green, {}, 2);
        addFrame(Qt::blue);
    }
    std::unique_ptr<TLExportAnimationViewController> controller;
};

// Collects the data of all chunks of one type, in file order. A file that cannot be opened gives
// an empty list, so the size checks in the test fail instead of a read.
QList<QByteArray> pngChunks(const QString& path, const QByteArray& type)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray png = file.readAll();
    QList<QByteArray> found;
    // Skips the 8 byte signature. A chunk is a length of 4 bytes, a type of 4, the data and a
    // checksum of 4, so it takes 12 bytes besides its data. The header chunk at 8 holds 13 bytes
    // of data, which puts the next one at 8 + 12 + 13 = 33.
    for (qsizetype at = 8; at + 12 <= png.size();) {
        const quint32 length = qFromBigEndian<quint32>(png.constData() + at);
        if (png.mid(at + 4, 4) == type) found.append(png.mid(at + 8, length));
        at += 12 + length;
    }
    return found;
}

TEST_F(ExportAnimationTest, AnimatedFormatsShowEveryTickAndGoBackWithAutoreverse)
{
    addThreeFrames();
    // A white corner over every frame, no frame of its own.
    markAlwaysVisible(addFrame(Qt::white, QRect(0, 0, 8, 8)));
    // One hue for each tick: red 0, green 120 twice, blue 240. Forward uses the first four.
    // Autoreverse adds the way back without repeating blue, green twice and then red, which makes
    // seven.
    const QList<int> hues{0, 120, 120, 240, 120, 120, 0};
    for (const bool autoreverse : {false, true}) {
        TLSettings::setBoolForKey(autoreverse, TLSettingsAnimationEditorAutoreverse);
        // The white corner is always visible and adds no tick, otherwise the counts would be 5 and
        // more.
        const int count = autoreverse ? 7 : 4;
        SCOPED_TRACE(count);
        auto& dialog = openDialog();

        const QString gif = prepare(TLExportAnimationViewController::kAnimatedGIF);
        EXPECT_EQ(QFileInfo(gif).fileName(), "Walk.gif");
        EXPECT_EQ(dialog.sizeLabel()->text(), byte_count::fileSizeText(quint64(QFileInfo(gif).size())));
        EXPECT_TRUE(dialog.nextButton()->isEnabled());
        EXPECT_EQ(dialog.sizeLabelGap(), TLExportAnimationViewController::kPlainGap);
        QImageReader reader(gif);
        ASSERT_EQ(reader.imageCount(), count);
        // QImageReader reports -1 for an animation that loops for ever.
        EXPECT_EQ(reader.loopCount(), -1);
        for (int i = 0; i < count; ++i) {
            const QImage shown = reader.read();
            // Asked after read, so it belongs to the image just read. Green lasts longer by being
            // written twice with 100 ms, not once with 200.
            EXPECT_EQ(reader.nextImageDelay(), 100) << i;
            EXPECT_NEAR(QColor(shown.pixel(30, 20)).hue(), hues[i], 2) << i;
            // The corner must be white in each image, whichever frame is below it.
            EXPECT_GT(qGray(shown.pixel(2, 2)), 250) << i;
        }

        const QString png = prepare(TLExportAnimationViewController::kAnimatedPNG);
        EXPECT_EQ(QFileInfo(png).fileName(), "Walk.png");
        EXPECT_FALSE(QFileInfo::exists(gif)) << "the file no longer offered is gone";
        const QList<QByteArray> animation = pngChunks(png, "acTL");
        ASSERT_EQ(animation.size(), 1);
        // The acTL chunk starts with the number of frames, followed by the number of plays, where
        // 0 means endless.
        EXPECT_EQ(qFromBigEndian<quint32>(animation[0].constData()), quint32(count));
        EXPECT_EQ(qFromBigEndian<quint32>(animation[0].constData() + 4), 0u);
        const QList<QByteArray> controls = pngChunks(png, "fcTL");
        ASSERT_EQ(controls.size(), count);
        // An fcTL chunk has its delay at bytes 20 and 22, as a numerator and a denominator in
        // seconds. Comparing the quotient accepts 1/10 as well as 100/1000.
        for (const QByteArray& control : controls) EXPECT_EQ(double(qFromBigEndian<quint16>(control.constData() + 20)) / qFromBigEndian<quint16>(control.constData() + 22), 0.1);
        controller.reset();
    }
}

// The sides keep their ratio and are rounded: 5000 × 3000 fitted to 2048 gives a height of 1228.8,
// so 1229, and at web resolution 3000 × 480 / 5000 = 288. A 4000 × 4000 picture keeps its size, so
// a side above 2048 alone does not cause the fitting.
TEST_F(ExportAnimationTest, LargePicturesAreFittedAndWebResolutionIsATickAway)
{
    struct Case {
        QSize picture;
        bool web;
        QSize exported;
    };
    const Case cases[] = {{{5000, 3000}, false, {2048, 1229}}, {{5000, 3000}, true, {480, 288}}, {{4000, 4000}, false, {4000, 4000}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture.width());
        useDocumentOfSize(c.picture.width(), c.picture.height());
        // Only a small corner is painted. The exported size must come from the document and not
        // from the content of the layer.
        addFrame(Qt::red, QRect(0, 0, 16, 16));
        auto& dialog = openDialog();
        if (c.web) dialog.properties()->setFloatForKey(1, TLExportAnimationViewController::kWebResolutionKey);
        QList<QSize> sizes;
        // One frame of one tick calls the block once, so the list holds a single size.
        dialog.enumerateRootStoragesWithBlock([&sizes](const QImage& image, int) { sizes.append(image.size()); });
        EXPECT_EQ(sizes, QList<QSize>{c.exported});
        controller.reset();
    }

    // Ticking the box renders the chosen format again.
    useDocumentOfSize(960, 600);
    addFrame(Qt::red);
    auto& dialog = openDialog();
    EXPECT_EQ(QImageReader(prepare(TLExportAnimationViewController::kAnimatedGIF)).size(), QSize(960, 600));
    EXPECT_TRUE(dialog.webResolutionContainerView()->isVisibleTo(dialog.dialog()));
    EXPECT_FALSE(dialog.transparencyContainerView()->isVisibleTo(dialog.dialog()));
    dialog.webResolutionCheckBox()->click();
    // The dialog is busy from the click on, before the delayed render has begun, so the old file
    // cannot be exported meanwhile.
    EXPECT_TRUE(dialog.isProgress());
    EXPECT_FALSE(dialog.nextButton()->isEnabled());
    render();
    EXPECT_EQ(QImageReader(dialog.exportedURL()).size(), QSize(480, 300));
}

TEST_F(ExportAnimationTest, MoviesTimeTheTicksAndKeepTransparencyOnlyWhenAsked)
{
    // Left half clear, right half red, then all green.
    addFrame(Qt::red, QRect(20, 0, 20, 30));
    // Two ticks of green after one of red make a movie of three frames, at 0, 0.1 and 0.2 s.
    addFrame(Qt::green, {}, 2);
    struct Case {
        int format;
        bool transparency;
        const char* brand;
        const char* tag;
        bool clearStaysClear;
    };
    // The brand and codec tag are four characters read from the file, hence the two spaces after
    // qt. The QuickTime movie changes its codec with the transparency option, as ap4h can carry
    // alpha.
    const Case cases[] = {{TLExportAnimationViewController::kMPEG4Movie, false, "isom", "avc1", false},
                          {TLExportAnimationViewController::kQuickTimeMovie, false, "qt  ", "hvc1", false},
                          {TLExportAnimationViewController::kQuickTimeMovie, true, "qt  ", "ap4h", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        auto& dialog = openDialog();
        // Set before the format is chosen, so that the first render already uses it.
        if (c.transparency) dialog.properties()->setFloatForKey(1, TLExportAnimationViewController::kTransparencyKey);
        const QString movie = prepare(c.format);
        ASSERT_FALSE(movie.isEmpty());
        EXPECT_EQ(QFileInfo(movie).fileName(), c.format == TLExportAnimationViewController::kMPEG4Movie ? "Walk.mp4" : "Walk.mov");
        EXPECT_EQ(dialog.sizeLabelGap(), c.format == TLExportAnimationViewController::kQuickTimeMovie ? 100 : 50);
        EXPECT_EQ(dialog.transparencyContainerView()->isVisibleTo(dialog.dialog()), c.format == TLExportAnimationViewController::kQuickTimeMovie);

        // Exported, then read back from where the user put it.
        const QString destination = destinations.filePath(QStringLiteral("Walk %1.%2").arg(QLatin1String(c.tag), QFileInfo(movie).suffix()));
        // The answer must be in place before the click, because the save panel opens and is
        // answered within it.
        answerPanelWith(destination);
        dialog.nextButton()->click();
        EXPECT_EQ(dialog.dialog()->result(), 1);
        // The working copy is gone after the export, so the movie is decoded from its destination.
        EXPECT_FALSE(QFileInfo::exists(movie));
        const movieprobe::Movie decoded = movieprobe::decode(destination);
        EXPECT_EQ(decoded.info.majorBrand, QLatin1String(c.brand));
        EXPECT_EQ(decoded.info.codecTag, QLatin1String(c.tag));
        ASSERT_EQ(decoded.frames.size(), 3);
        // Green is not stored as one long frame: its second tick has its own frame and time.
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(decoded.frames[k].time, k / 10.0, 1e-6) << k;
        // 40 × 30 covers a frame of 160 × 160: its left quarter is the clear half's middle.
        const QRgb clear = decoded.frames[0].image.pixel(20, 80), red = decoded.frames[0].image.pixel(140, 80);
        // With transparency the clear half has alpha 0 and the painted half is opaque. Without it
        // the clear half comes out black.
        if (c.clearStaysClear) {
            EXPECT_EQ(qAlpha(clear), 0);
            EXPECT_EQ(qAlpha(red), 255);
            EXPECT_NEAR(qRed(red), 255, 2);
            EXPECT_NEAR(qGreen(red), 0, 2);
            EXPECT_NEAR(qBlue(red), 0, 2);
        } else {
            EXPECT_TRUE(movieprobe::near(clear, Qt::black));
            EXPECT_TRUE(movieprobe::near(red, Qt::red));
        }
        EXPECT_TRUE(movieprobe::near(decoded.frames[2].image.pixel(80, 80), Qt::green));
        controller.reset();
    }
}

// The two kinds of format end differently without frames. An animated image fails with error 512
// and leaves the export button disabled. A movie reports no error and enables the button, but has
// no file to offer.
TEST_F(ExportAnimationTest, WithoutFramesTheImagesFailAndTheMoviesOfferNothing)
{
    auto& dialog = openDialog();
    EXPECT_TRUE(prepare(TLExportAnimationViewController::kAnimatedPNG).isEmpty());
    ASSERT_TRUE(dialog.exportError());
    EXPECT_EQ(dialog.exportError()->code, 512);
    EXPECT_FALSE(dialog.nextButton()->isEnabled());
    EXPECT_EQ(dialog.sizeLabel()->text(), "File size: --");

    EXPECT_TRUE(prepare(TLExportAnimationViewController::kMPEG4Movie).isEmpty());
    // The error of the image attempt must not survive into the next render.
    EXPECT_FALSE(dialog.exportError());
    EXPECT_TRUE(dialog.nextButton()->isEnabled());
    dialog.nextButton()->click();
    // The click has no file to save, so not even the save panel appears.
    EXPECT_TRUE(TLModalRunner::shared().takePresentations().isEmpty());
}

TEST_F(ExportAnimationTest, AFailedCopyKeepsTheDialogAndClosingRemovesItsFiles)
{
    addThreeFrames();
    auto& dialog = openDialog();
    // Shown for real, because the test later checks that the failed copy leaves it visible and
    // that cancelling hides it.
    dialog.dialog()->show();
    const QString movie = prepare(TLExportAnimationViewController::kMPEG4Movie);
    ASSERT_FALSE(movie.isEmpty());
    // The second format takes the place of the movie as the file on offer, so the export below
    // copies the GIF.
    const QString gif = prepare(TLExportAnimationViewController::kAnimatedGIF);
    const QString workingFolder = TavDirectoryUtility::temporaryDirectory() + QLatin1Char('/') + dialog.runtimeIdentifier();
    EXPECT_TRUE(QFileInfo::exists(workingFolder));

    // The parent folder does not exist, which makes the copy fail after the panel has been
    // answered.
    const QString unreachable = destinations.filePath(QStringLiteral("missing folder/Walk.gif"));
    answerPanelWith(unreachable);
    dialog.nextButton()->click();
    const auto shown = TLModalRunner::shared().takePresentations();
    ASSERT_EQ(shown.size(), 2) << "the save panel, then the alert";
    EXPECT_EQ(shown[1].className, "QMessageBox");
    EXPECT_TRUE(shown[1].text.contains(unreachable));
    EXPECT_TRUE(dialog.dialog()->isVisible());
    // The rendered file survives the failed copy, so the user can choose another place without
    // rendering again.
    EXPECT_TRUE(QFileInfo::exists(gif));

    dialog.cancelButton()->click();
    EXPECT_EQ(dialog.dialog()->result(), 0);
    EXPECT_FALSE(dialog.dialog()->isVisible());
    EXPECT_FALSE(QFileInfo::exists(gif));
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(gif).path()));
    // Cancelling clears the file, the folder it lies in and the dialog's own working folder, so
    // nothing stays in the temporary directory.
    EXPECT_FALSE(QFileInfo::exists(workingFolder));
}

}  // namespace exportanimationtest
