// The palette sheet's pictures (loaded, refused and reported, RAW photos after the RAW question)
// and swatches, the assign colour profile sheet's choice, previews and single undo step, and the
// match sheet's conversion as one step.

#include "tests/app/shell/FeatureDialogFixture.h"

#include "app/shell/TLColorProfileControllers.h"
#include "app/shell/TLPaletteController.h"
#include "engine/features/TavColorProfileFeature.h"
#include "engine/features/TavPaletteFeature.h"
#include "engine/image/geometry/TavImageGeometry.h"
#include "engine/storage/ColorProfileUtils.h"
#include "model/documentmodel/TLDocumentHost.h"
#include "model/documentmodel/TLModalRunner.h"
#include "ui/controls/TLButton.h"
#include "ui/controls/TLPopUpButton2.h"
#include "ui/controls/TLPopUpButtonWideBox2.h"
#include "ui/presets/TLGenericPresetViewerCollectionView.h"

#include <QBuffer>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QTemporaryDir>

namespace {

// Writes down the RAW questions, in the order of everything the sheet shows.
class RecordingHost : public TLDocumentHost {
public:
    // Keeps a reference rather than a copy, so the list has to outlive the host. The fixture sees
    // to that by taking the host down before its own list is destroyed.
    explicit RecordingHost(QStringList& log) : m_log(log) {}
    bool askToLoadDenoisedRAW(const QString& path) override
    {
        // Only the bare file name is logged, because the temporary folder's path differs from run
        // to run. The answer is no each time.
        m_log.append(QStringLiteral("RAW question ") + QFileInfo(path).fileName());
        return false;
    }

private:
    QStringList& m_log;
};

// Puts a recording host in place for one test and supplies picture files and scripted panel
// answers. A test queues the panel's answer first, then starts the load, then reads the swatch
// count or what the modal runner recorded.
class PaletteWindowTest : public FeatureWindowTest {
protected:
    PaletteWindowTest()
    {
        // The constructor body runs after the members are built, so the log exists when the host
        // binds to it. Taking the presentations discards leftovers, so a test counts from zero.
        TLDocumentHost::setShared(std::make_shared<RecordingHost>(log));
        TLModalRunner::shared().takePresentations();
    }
    ~PaletteWindowTest() override
    {
        // Done in the destructor body, while the log is still alive. Otherwise the shared host
        // would go on referring to a destroyed list.
        TLDocumentHost::setShared(nullptr);
        TLModalRunner::shared().takePresentations();
    }
    TLPaletteController& openPalette() { return open<TLPaletteController>(TavPaletteFeature::kClassName); }
    std::shared_ptr<TavPaletteFeature> palette() const { return std::dynamic_pointer_cast<TavPaletteFeature>(image->sessions().featurable()); }
    // Returns the full path of the new file. The local QFile closes when the function ends, so the
    // bytes are flushed before a caller opens the path. The check is an EXPECT because gtest's
    // ASSERT macros cannot be used in a function that returns a value.
    QString file(const QString& name, const QByteArray& bytes) const
    {
        const QString path = folder.path() + QLatin1Char('/') + name;
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        return path;
    }
    // Encodes one pixel column per colour, two rows high: two colours give a picture of 2 x 2
    // pixels.
    static QByteArray png(const QList<QColor>& colors)
    {
        QImage picture(int(colors.size()), 2, QImage::Format_RGBA8888);
        for (int x = 0; x < colors.size(); ++x)
            for (int y = 0; y < 2; ++y) picture.setPixelColor(x, y, colors[x]);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        return bytes;
    }
    // The open panel as the user confirms it with the file chosen, or cancels it.
    static void answerPanel(const QString& path)
    {
        // The path is captured by value, since the answer runs when a panel is presented, after
        // this function has returned. An empty path means cancel.
        TLModalRunner::shared().scriptAnswer([path](QDialog& dialog) {
            auto& panel = dynamic_cast<QFileDialog&>(dialog);
            if (path.isEmpty()) {
                panel.reject();
                return;
            }
            panel.selectFile(path);
            // QFileDialog makes accept() protected while QDialog has it public. The call through
            // the base class compiles, and virtual dispatch still reaches the file dialog's own
            // version.
            static_cast<QDialog&>(panel).accept();
        });
    }
    qint64 shownSwatches(TLPaletteController& sheet) const { return sheet.collectionView()->numberOfItemsInSection(0); }

    QStringList log;
    QTemporaryDir folder;
};

TEST_F(PaletteWindowTest, ALoadedPictureGivesTheSwatchesWhichFollowTheRefreshRequests)
{
    auto& sheet = openPalette();
    EXPECT_EQ(sheet.doneButton()->text(), "Create");
    const QString two = file("two.png", png({QColor(200, 20, 20), QColor(20, 20, 200)}));

    answerPanel(QString());
    sheet.loadButton()->click();
    EXPECT_FALSE(palette()->hasImage()) << "a cancelled panel";

    // With the document's image gone the sheet has nothing to load into. The panel is answered
    // with a good picture, so the missing image is the only reason for the refusal.
    document->image = nullptr;
    answerPanel(two);
    sheet.loadAction();
    EXPECT_FALSE(palette()->hasImage()) << "no active document";
    document->image = image;

    answerPanel(two);
    sheet.loadAction();
    EXPECT_EQ(shownSwatches(sheet), 2);
    // Nobody tells the sheet to reload: the property change alone has to bring the count from two
    // swatches to one.
    image->properties()->setIntegerForKey(TavPaletteFeature::kDark, TavPaletteFeature::kStyleKey);
    EXPECT_EQ(shownSwatches(sheet), 1);
    const auto shown = TLModalRunner::shared().takePresentations();
    // One panel each for the cancelled, the refused and the successful load. A fourth entry would
    // be an alert.
    EXPECT_EQ(shown.size(), 3) << "the three panels, no alert";
    for (const auto& presentation : shown) EXPECT_EQ(presentation.className, "QFileDialog");
}

TEST_F(PaletteWindowTest, AFileThatGivesNoPictureIsReportedAndChangesNothing)
{
    auto& sheet = openPalette();
    // A good picture goes in first, so that "changes nothing" can be measured: its two swatches
    // must survive every failed load below.
    answerPanel(file("two.png", png({QColor(200, 20, 20), QColor(20, 20, 200)})));
    sheet.loadAction();
    TLModalRunner::shared().takePresentations();

    QByteArray huge = png({QColor(1, 2, 3)});
    // The header's width and height (bytes 16 to 23) claim 100000 x 100000 pixels.
    for (int i = 0; i < 2; ++i) {
        // PNG stores these numbers with the highest byte first. 100000 is 0x000186A0, so the
        // shifts 24, 16, 8 and 0 write 00 01 86 A0, at bytes 16 to 19 for the width and 20 to 23
        // for the height.
        const quint32 side = 100000;
        for (int b = 0; b < 4; ++b) huge[16 + 4 * i + b] = char((side >> (24 - 8 * b)) & 0xFF);
    }
    const QByteArray whole = png({QColor(9, 9, 9), QColor(90, 9, 9), QColor(9, 90, 9)});
    for (const QString& path : {file("notes.png", "not a picture"), file("cut.png", whole.left(whole.size() / 2)), file("huge.png", huge),
                                file("photo.dng", "no raw data")}) {
        answerPanel(path);
        sheet.loadAction();
        const auto shown = TLModalRunner::shared().takePresentations();
        // The panel comes first and the alert second. The ASSERT stops the test before shown[1] is
        // read from a shorter list.
        ASSERT_EQ(shown.size(), 2) << path.toStdString();
        EXPECT_EQ(shown[1].informativeText, QFileInfo(path).fileName());
        EXPECT_EQ(shownSwatches(sheet), 2) << path.toStdString();
    }
    // The log spans the whole loop, so the single entry shows that the three .png files raised no
    // RAW question. Declining it did not spare the .dng its alert.
    EXPECT_EQ(log, QStringList{"RAW question photo.dng"});
}

// ---- Colour profiles ----------------------------------------------------------------------------

class AssignProfileWindowTest : public FeatureWindowTest {
protected:
    TLAssignColorProfileViewController& openAssign()
    {
        return open<TLAssignColorProfileViewController>(TavAssignColorProfileFeature::kClassName);
    }
    // As the user picks the item titled so in the pop-up's menu.
    static void choose(TLColorProfileSelectionController& sheet, const QString& title)
    {
        // Triggering the menu's action runs whatever is connected to it, which setting an index
        // might not. A failed ASSERT here leaves this helper only, and the calling test goes on.
        TLPopUpButton2* popup = sheet.profilePopupButton()->popupButton();
        QAction* item = popup->itemWithTitle(title);
        ASSERT_TRUE(item) << title.toStdString();
        item->trigger();
    }
};

TEST_F(AssignProfileWindowTest, AnUnknownProfileSelectsNoneAndAssigningItBackRecordsNothing)
{
    image->geometry().setColorProfile(QStringLiteral("Some Camera Profile"));
    auto& sheet = openAssign();
    EXPECT_EQ(sheet.doneButton()->text(), "Assign");
    EXPECT_EQ(sheet.profilePopupButton()->popupButton()->indexOfSelectedItem(), 0);
    EXPECT_TRUE(sheet.selectedPofile().isEmpty());

    image->geometry().setColorProfile(QStringLiteral("Generic RGB"));
    auto& again = openAssign();
    EXPECT_EQ(again.selectedPofile(), "Generic RGB");
    // Counted after the sheet is open, so the comparison covers the assignment alone.
    const int steps = undoSteps();
    again.applyClicked();
    endTurn();
    EXPECT_EQ(undoSteps(), steps);
    EXPECT_EQ(image->colorProfile(), "Generic RGB");
}

TEST_F(AssignProfileWindowTest, ResetPreviewsSRGBCancelPreviewsTheStartAndAssignIsOneStep)
{
    image->geometry().setColorProfile(QStringLiteral("Generic RGB"));
    auto& sheet = openAssign();
    // Choosing already changes the image's profile as a preview. Reset moves the preview to sRGB,
    // and Cancel goes back to the profile found on opening, not to the one before the reset.
    choose(sheet, QStringLiteral("DCI P3"));
    EXPECT_EQ(image->colorProfile(), "DCI P3");
    sheet.resetClicked();
    EXPECT_EQ(sheet.selectedPofile(), ColorProfileUtils::srgbProfileName());
    EXPECT_EQ(image->colorProfile(), ColorProfileUtils::srgbProfileName());
    sheet.cancelClicked();
    EXPECT_EQ(image->colorProfile(), "Generic RGB");

    auto& assign = openAssign();
    // The preview below changes the profile before Assign does, yet both together may add just one
    // step.
    const int steps = undoSteps();
    choose(assign, QStringLiteral("DCI P3"));
    assign.applyClicked();
    endTurn();
    EXPECT_EQ(undoSteps(), steps + 1);
    EXPECT_EQ(image->colorProfile(), "DCI P3");
}

TEST_F(AssignProfileWindowTest, MatchConvertsThePixelsAsOneStepAndCancelLeavesThem)
{
    const TavColor red(1, 0, 0, 1);
    // The explicit this-> is needed: inside its own initializer the new variable already hides the
    // fixture's method of the same name.
    const auto layer = this->layer("red", nullptr, red);
    // Samples afresh on each call. A point without a colour gives clear, which fails the
    // comparisons with red.
    const auto pixel = [&] { return TavImageGeometry::sampleColorInMergerAtPoint(layer, TavPoint(3.5, 3.5)).value_or(TavColor::clear()); };
    image->geometry().setColorProfile(QStringLiteral("Generic RGB"));
    const int steps = undoSteps();

    auto& cancelled = open<TLMatchColorProfileViewController>(TavMatchColorProfileFeature::kClassName);
    EXPECT_EQ(cancelled.doneButton()->text(), "Match");
    // No "None" to convert into.
    EXPECT_EQ(cancelled.profilePopupButton()->popupButton()->itemWithTitle(QStringLiteral("None")), nullptr);
    choose(cancelled, QStringLiteral("Generic CMYK"));
    // Until Match the picture keeps its look and its profile.
    EXPECT_EQ(image->colorProfile(), "Generic RGB");
    cancelled.cancelClicked();
    endTurn();
    EXPECT_EQ(pixel(), red);
    EXPECT_EQ(image->colorProfile(), "Generic RGB");
    EXPECT_EQ(undoSteps(), steps);

    auto& match = open<TLMatchColorProfileViewController>(TavMatchColorProfileFeature::kClassName);
    choose(match, QStringLiteral("Generic CMYK"));
    match.applyClicked();
    endTurn();
    // The count from before the cancelled sheet still serves, since that sheet added no step.
    EXPECT_EQ(undoSteps(), steps + 1);
    EXPECT_EQ(image->colorProfile(), "Generic CMYK");
    EXPECT_NE(pixel(), red);
    // A single undo has to bring back pixels and profile together; either one alone would leave
    // the picture looking wrong.
    image->undoManager()->undo();
    EXPECT_EQ(pixel(), red);
    EXPECT_EQ(image->colorProfile(), "Generic RGB");
}

TEST_F(AssignProfileWindowTest, MatchFromAProfileTheListLacksConvertsIntoTheOneShown)
{
    image->geometry().setColorProfile(QStringLiteral("Some Camera Profile"));
    auto& match = open<TLMatchColorProfileViewController>(TavMatchColorProfileFeature::kClassName);
    const QAction* shown = match.profilePopupButton()->popupButton()->selectedItem();
    ASSERT_TRUE(shown);
    // Read before applying, as the name the user sees. With no "None" in this list, an unlisted
    // profile must still leave a real target selected.
    const QString target = match.selectedPofile();
    EXPECT_FALSE(target.isEmpty());
    const int steps = undoSteps();
    match.applyClicked();
    endTurn();
    EXPECT_EQ(undoSteps(), steps + 1);
    EXPECT_EQ(image->colorProfile(), target);
}

}  // namespace
