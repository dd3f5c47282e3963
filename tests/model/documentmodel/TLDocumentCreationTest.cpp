// New documents: the background layers of File > New, colour profiles, documents made from
// pictures and GIF animations, the import size check, opening files by kind, and the
// interaction-based autosave before New.

#include "engine/image/layers/TavImageLayers.h"
#include "model/documentmodel/TLPasteboardController.h"
#include "engine/image/geometry/TavImageGeometry.h"
#include "engine/layers/TavMerger.h"
#include "engine/presets/TavPresetContainer.h"
#include "engine/presets/TavPresetGroup.h"
#include "engine/presets/TavPresetItem.h"
#include "engine/presets/TavPresetManager.h"
#include "engine/properties/TavProperties.h"
#include "platform/TavUndoManager.h"
#include "tests/model/documentmodel/DocumentTestSupport.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QThreadPool>

namespace doctest {
namespace {

// A 2 x 2 GIF of three frames filled red, green and blue. Each frame's LZW data restarts with a
// clear code every two pixels, so that every code stays three bits wide.
QByteArray threeFrameGif()
{
    // The bytes follow the GIF layout in order: signature, screen size, flags, palette, then an
    // image block for each frame and a closing trailer. There is no graphic control block, so no
    // frame has a delay or a transparent colour, and the importer sees three fully opaque
    // pictures.
    QByteArray gif("GIF89a");
    // GIF stores its 16-bit numbers low byte first, so u16(2) appends 02 00.
    auto u16 = [&gif](int value) {
        gif.append(char(value & 0xFF));
        gif.append(char(value >> 8));
    };
    u16(2);
    u16(2);
    // The low three bits of the flag byte hold 1, and the palette has 2^(1+1) = 4 entries. The
    // twelve bytes appended below must match that count, or the reader would take palette bytes
    // for the first block. Black, the fourth entry, is never drawn and only fills the table.
    gif.append(char(0xF1));  // global palette of 4 entries
    gif.append(2, char(0));
    for (const char rgb : {255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0}) gif.append(rgb);
    for (int frame = 0; frame < 3; ++frame) {
        gif.append(char(0x2C));
        u16(0);
        u16(0);
        u16(2);
        u16(2);
        // Zero flags mean no local palette and no interlacing, so the frame's colour indices refer
        // to the global palette: frame 0 is red, 1 green, 2 blue.
        gif.append(char(0));
        gif.append(char(2));  // minimum code size: clear 4, end 5
        quint32 bits = 0;
        int count = 0;
        // Seven codes of three bits make 21 bits, which fit the three data bytes written below.
        // Codes are packed from the lowest bit up. For frame 1 the codes 4, 1, 1, 4, 1, 1, 5 give
        // 0x14984C, written as 4C 98 14. Without the second clear the decoder's table would grow
        // to eight entries and the next code would be read four bits wide.
        for (const int code : {4, frame, frame, 4, frame, frame, 5}) {
            bits |= quint32(code) << count;
            count += 3;
        }
        // The length of the data sub-block. It has to equal the number of bytes in the loop that
        // follows, and the zero after them ends the frame's data.
        gif.append(char(3));
        for (int i = 0; i < 3; ++i) gif.append(char((bits >> (8 * i)) & 0xFF));
        gif.append(char(0));
    }
    gif.append(char(0x3B));
    return gif;
}

// Adds picture files, colour probes and a blocking way to open files to the shared document
// fixture. The probes read one pixel of a layer, so they suit the evenly filled layers used here
// and would say little about a layer with varied content.
class TLDocumentCreationTest : public DocumentFixture {
protected:
    // The format follows from the suffix of the name, so the same helper writes PNG and JPEG
    // files. A failed save is reported but does not stop the test, and the path is returned either
    // way.
    QString writeImage(const QString& name, QSize size, const QColor& color = Qt::red)
    {
        QImage image(size, QImage::Format_RGBA8888);
        image.fill(color);
        const QString path = dataHome.filePath(name);
        EXPECT_TRUE(image.save(path));
        return path;
    }
    // The point (1, 1) lies inside even the smallest picture sampled here, the 2 x 2 animation. A
    // layer may yield no colour at all, hence the optional result that both helpers below have to
    // check before reading it.
    static std::optional<TavColor> colorOf(const std::shared_ptr<TavMerger>& layer) { return TavImageGeometry::sampleColorInMergerAtPoint(layer, TavPoint(1, 1)); }
    static bool isEmpty(const std::shared_ptr<TavMerger>& layer)
    {
        const auto color = colorOf(layer);
        // A layer counts as empty both when sampling finds nothing and when it finds a fully
        // transparent pixel. The missing colour must be tested first, since the second half
        // dereferences it.
        return !color || color->a == 0;
    }
    static void expectColor(const std::shared_ptr<TavMerger>& layer, const TavColor& expected)
    {
        const auto color = colorOf(layer);
        // A fatal assertion leaves only this helper, not the test that called it. It is here to
        // keep the lines below from reading a colour that does not exist.
        ASSERT_TRUE(color);
        // The tolerance is one step of an 8-bit channel. A grey of 0.5 has no exact 8-bit value:
        // it is stored as 127/255 = 0.498 or 128/255 = 0.502, and both must pass.
        EXPECT_NEAR(color->r, expected.r, 1.0 / 255);
        EXPECT_NEAR(color->g, expected.g, 1.0 / 255);
        EXPECT_NEAR(color->b, expected.b, 1.0 / 255);
        EXPECT_NEAR(color->a, expected.a, 1.0 / 255);
    }
    // Opens the files and lets them complete: pictures and PDF files do once the coordinated
    // read (on the global pool) has handed its callback to this thread.
    void openFiles(const QStringList& paths)
    {
        controller()->openDocumentsAndShowTheLastOne(paths);
        // The order matters: waiting first makes sure the pool's work has ended and its callbacks
        // are posted, and sending the posted events then runs them. The other way round, a
        // callback posted late would stay in the queue and the test would look at an unfinished
        // import.
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::sendPostedEvents();
    }
    std::shared_ptr<TLDocument> importImage(const QString& path)
    {
        openFiles({path});
        // This is whatever document is active after opening, not a result of the import itself. A
        // non-null pointer alone therefore does not prove that this path was opened, and the tests
        // go on to check size, name or document count.
        return controller()->activeDocument();
    }
};

TEST_F(TLDocumentCreationTest, NewDocumentLayersFollowTheBackground)
{
    // A missing background means that the key is left out of the presets altogether, which is a
    // different input from an unknown number. The table pins both: without the key the result
    // equals that of background 1, while the unknown 42 ends like 6, with a single empty layer.
    struct Case {
        std::optional<int> background;
        int layers;
        std::optional<TavColor> bottom;  // none: an empty bottom layer
    };
    const Case cases[] = {
        {std::nullopt, 2, TavColor::white()}, {1, 2, TavColor::white()}, {2, 2, TavColor::black()},
        {3, 2, TavColor::grey(0.5, 1)},       {4, 2, std::nullopt},      {5, 2, TavColor::white()},
        {6, 1, std::nullopt},                 {42, 1, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.background.value_or(-1));
        QVariantMap presets;
        if (c.background) presets.insert(TLDocument::TLDocumentPresetBackground, *c.background);
        const auto document = controller()->openUntitledDocumentAndDisplayError(presets, true);
        ASSERT_TRUE(document);
        const auto image = document->image();
        // No width or height is given in the presets, so this also pins the default canvas size.
        EXPECT_EQ(image->size(), TavSize(100, 100));
        EXPECT_EQ(controller()->activeDocument(), document);
        const auto layers = image->layers().allLayers();
        ASSERT_EQ(layers.size(), c.layers);
        if (c.bottom)
            expectColor(layers.first(), *c.bottom);
        else
            EXPECT_TRUE(isEmpty(layers.first()));
        // The top layer is empty for every background. In the one-layer cases first and last are
        // the same layer, which is why those rows expect no bottom colour.
        EXPECT_TRUE(isEmpty(layers.last()));
        EXPECT_TRUE(layers.first()->properties()->boolForKey(QStringLiteral("animationAlwaysVisible")));
        // With one layer the last layer is also the first, whose flag was just expected to be
        // true, so the opposite check makes sense only when there is a second layer.
        if (layers.size() > 1) {
            EXPECT_FALSE(layers.last()->properties()->boolForKey(QStringLiteral("animationAlwaysVisible")));
        }
        // Building the initial layers must not leave an undo step, or the user could undo a new
        // document into one without its layers.
        EXPECT_FALSE(image->undoManager()->canUndo());
    }
}

TEST_F(TLDocumentCreationTest, PresetsGiveSizeResolutionAndColourProfile)
{
    const auto group = TavPresetManager::sharedInstance().colorProfilesContainer()->currentGroup();
    ASSERT_TRUE(group);
    const auto none = group->itemByName(QStringLiteral("None"));
    const auto p3 = group->itemByName(QStringLiteral("DCI P3"));
    // Both profiles are looked up by name in the shared preset group and are dereferenced below,
    // so a missing one has to stop the test here.
    ASSERT_TRUE(none && p3);
    // The preset carries the profile's unique id, while the finished image reports the profile's
    // name. The controller thus has to resolve the id to a preset on the way.
    const auto made = controller()->openUntitledDocumentAndDisplayError({{TLDocument::TLDocumentPresetWidth, 40},
                                                                          {TLDocument::TLDocumentPresetHeight, 30},
                                                                          {TLDocument::TLDocumentPresetResolution, 300},
                                                                          {TLDocument::TLDocumentPresetColorProfile, p3->uniqId()}},
                                                                         true);
    EXPECT_EQ(made->image()->size(), TavSize(40, 30));
    EXPECT_EQ(made->image()->properties()->integerForKey(QStringLiteral("resolution")), 300);
    EXPECT_EQ(made->image()->colorProfile(), QStringLiteral("DCI P3"));

    // "New in current size" carries size, resolution and profile over; like every new document, it
    // takes the grid and guide settings of the document that was active.
    made->image()->properties()->setIntegerForKey(37, QStringLiteral("gridSpacing"));
    // The call hands back no document, so the new one is fetched as the active document. The
    // inequality check below keeps the test from passing by comparing the old document with
    // itself.
    controller()->openDocumentInCurrentSize();
    const auto same = controller()->activeDocument();
    EXPECT_NE(same, made);
    EXPECT_EQ(same->image()->size(), TavSize(40, 30));
    EXPECT_EQ(same->image()->properties()->integerForKey(QStringLiteral("resolution")), 300);
    EXPECT_EQ(same->image()->colorProfile(), QStringLiteral("DCI P3"));
    EXPECT_EQ(same->image()->properties()->integerForKey(QStringLiteral("gridSpacing")), 37);

    // The active document still has the DCI P3 profile at this point, so the result shows that
    // choosing None leaves the new document without a profile even then. Checking for a null
    // string is stricter than checking for an empty one.
    const auto plain = controller()->openUntitledDocumentAndDisplayError({{TLDocument::TLDocumentPresetColorProfile, none->uniqId()}}, true);
    EXPECT_TRUE(plain->image()->colorProfile().isNull());
}

TEST_F(TLDocumentCreationTest, DocumentsFromPicturesAndAnimations)
{
    QImage picture(6, 4, QImage::Format_RGBA8888);
    picture.fill(Qt::blue);
    // The size comes from the presets derived from the picture, and the name is a null string, for
    // which the single layer falls back to "Layer 1". There is no background layer beneath a still
    // picture.
    const auto unnamed = controller()->openDocumentImageImageDataNameAndDisplayError(TLDocument::presetsForImageProperties(picture, std::nullopt),
                                                                                     picture, {}, QString(), true);
    ASSERT_EQ(unnamed->image()->layers().allLayers().size(), 1);
    EXPECT_EQ(unnamed->image()->size(), TavSize(6, 4));
    EXPECT_EQ(unnamed->image()->layers().allLayers().first()->name(), QStringLiteral("Layer 1"));
    expectColor(unnamed->image()->layers().allLayers().first(), TavColor(0, 0, 1, 1));
    EXPECT_FALSE(unnamed->image()->undoManager()->canUndo());

    // With a name given, the layer takes it instead of the numbered default. The presets are empty
    // here, so a picture can be opened without describing its size first.
    const auto named = controller()->openDocumentImageImageDataNameAndDisplayError({}, picture, {}, QStringLiteral("Sky"), true);
    EXPECT_EQ(named->image()->layers().allLayers().first()->name(), QStringLiteral("Sky"));

    const auto path = writeFile(QStringLiteral("anim.gif"), threeFrameGif());
    const auto animation = importImage(path);
    ASSERT_TRUE(animation);
    const auto layers = animation->image()->layers().allLayers();
    // Three frames plus a white background layer that the import adds beneath them. The count is
    // fatal because the lines below index the list up to 3.
    ASSERT_EQ(layers.size(), 4);
    EXPECT_EQ(layers.first()->name(), QStringLiteral("Background"));
    expectColor(layers[0], TavColor::white());
    // The frames are stacked in file order from the bottom up, so the first frame lies directly
    // above the background.
    expectColor(layers[1], TavColor(1, 0, 0, 1));
    expectColor(layers[2], TavColor(0, 1, 0, 1));
    expectColor(layers[3], TavColor(0, 0, 1, 1));
    EXPECT_FALSE(animation->image()->undoManager()->canUndo());
    EXPECT_EQ(animation->displayName(), QStringLiteral("anim"));
}

TEST_F(TLDocumentCreationTest, SizeCheckRefusesTooManyPixelsAndTooLongSides)
{
    const struct {
        // Both limits are inclusive. 16384 x 16384 is exactly 268435456 pixels and passes, and one
        // more row fails. 100000 x 2 has only 200000 pixels and is refused for its side alone, as
        // is 2 x 16385, which shows that the height is checked as well as the width.
        QSize size;
        bool accepted;
    } cases[] = {{{16384, 16384}, true}, {{16384, 16385}, false}, {{100000, 2}, false}, {{2, 16385}, false}, {{1, 1}, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size.width());
        host->informationAlerts.clear();
        std::optional<TavError> refusal;
        // The check does two things on refusal: it fills in the error and shows an alert to the
        // user. Clearing the recorded alerts at the top of the loop lets the test compare the
        // whole list, so a second alert for the same refusal would fail.
        EXPECT_EQ(controller()->canImportImage(c.size, &refusal), c.accepted);
        if (c.accepted) {
            EXPECT_TRUE(host->informationAlerts.isEmpty());
            continue;
        }
        ASSERT_TRUE(refusal);
        EXPECT_EQ(refusal->code, 106);
        // The error carries the pixel limit even when it was the side that was too long, and the
        // alert likewise speaks of 268 megapixels in both cases.
        EXPECT_EQ(refusal->userInfo.value(QStringLiteral("maxPixels")).toLongLong(), 268435456);
        EXPECT_EQ(host->informationAlerts,
                  QStringList{QStringLiteral("Import Error|Failed to import \"image from clipboard\": Sorry, the image size exceeds max "
                                             "canvas size for your device (268 megapixels)")});
    }

    // A file whose header announces too long a side is scaled down to it, with a notice.
    const QString wide = writeImage(QStringLiteral("wide.png"), QSize(20000, 1));
    const int before = int(controller()->documents().size());
    const auto opened = importImage(wide);
    EXPECT_EQ(controller()->documents().size(), before + 1);
    // The factor is 16384 / 20000 = 0.8192. It turns the height of 1 into 0.82, which rounds back
    // to 1, so even a picture one pixel high keeps a valid size.
    EXPECT_EQ(opened->image()->size(), TavSize(16384, 1));
    // These alerts carry error values and are recorded apart from the information alerts above.
    // The document has opened although an error is shown: 107 is a notice, unlike the refusal 106.
    ASSERT_EQ(host->alerts.size(), 1);
    EXPECT_EQ(host->alerts.first().code, 107);
}

TEST_F(TLDocumentCreationTest, ImportedFilesAreNamedUniquelyMarkedAndAutosavedAtOnce)
{
    const QString photo = writeImage(QStringLiteral("Photo.png"), QSize(3, 3));
    // The same file is imported twice on purpose. It does not lead back to the first document as
    // reopening a document file would; a second document is made, with a number added to its name.
    const auto first = importImage(photo);
    const auto second = importImage(photo);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->displayName(), QStringLiteral("Photo"));
    EXPECT_EQ(second->displayName(), QStringLiteral("Photo 2"));
    // Autosaved at once (without a progress sheet of its own), so nothing is left unautosaved.
    EXPECT_EQ(storage->writes.size(), 2);
    EXPECT_FALSE(second->hasUnautosavedChanges());
    // An autosave does not count as a save by the user: the document has nothing left to autosave
    // and yet still counts as edited.
    EXPECT_TRUE(second->isDocumentEdited());

    // A failed first autosave: the completion gets nothing, the document stays open.
    storage->failWrites = true;
    QImage picture(2, 2, QImage::Format_RGBA8888);
    picture.fill(Qt::white);
    bool called = false;
    // Starts out as a real document, so that the null found afterwards must have come from the
    // completion and is not just the initial value.
    std::shared_ptr<TLDocument> delivered = first;
    controller()->openDocumentWithImageCompletionHandler(picture, [&](const auto& document) {
        called = true;
        delivered = document;
    });
    // Checked without any waiting: the completion has to run before the opening call returns.
    EXPECT_TRUE(called);
    EXPECT_EQ(delivered, nullptr);
    // The two photos and the document whose autosave failed. That one is now active and keeps its
    // unautosaved mark, so a later autosave still has something to write.
    EXPECT_EQ(controller()->documents().size(), 3);
    EXPECT_TRUE(controller()->activeDocument()->hasUnautosavedChanges());
}

TEST_F(TLDocumentCreationTest, OpeningFilesRoutesByKindAndSelectsTheLastOnce)
{
    // The first file is already open: it completes at once without a progress sheet.
    const auto open = addDocument();
    const QString openPath = dataHome.filePath(QStringLiteral("Open.tavlora"));
    // No file is ever written at this path. The document is recognised as open by its URL alone,
    // before anything is read from disk.
    open->setFileURL(openPath);
    controller()->setActiveDocument(open);
    const QString second = writeImage(QStringLiteral("Second.png"), QSize(2, 2));
    const QString third = writeImage(QStringLiteral("Third.jpg"), QSize(2, 2));
    NotificationRecorder active({TLDocumentController::TLDocumentDidBecomeActiveNotification});
    openFiles({openPath, second, third});
    // The recorder joins title and message with a bar. The document that was already open is
    // missing from the list, which is what shows that it got no sheet.
    EXPECT_EQ(host->progress, (QStringList{QStringLiteral("Second|Opening \"Second\"..."), QStringLiteral("Third|Opening \"Third\"...")}));
    ASSERT_EQ(controller()->documents().size(), 3);
    EXPECT_EQ(controller()->activeDocument()->displayName(), QStringLiteral("Third"));
    EXPECT_EQ(host->shown.last(), controller()->activeDocument());
    EXPECT_TRUE(host->alerts.isEmpty());

    // RAW asks its question first; unreadable Photoshop, PDF and RAW files complete with 101; a
    // file of no known kind completes with 259 and its progress sheet goes.
    host->progress.clear();
    host->alerts.clear();
    // The counter runs on through the whole test, so the second batch is measured as a difference
    // from here.
    const int hidden = host->hideCount;
    const QString raw = writeFile(QStringLiteral("Shot.dng"), "raw");
    const QString psd = writeFile(QStringLiteral("Art.psd"), "8BPS");
    const QString pdf = writeFile(QStringLiteral("Pages.pdf"), "%PDF");
    const QString other = writeFile(QStringLiteral("notes.xyz"), "text");
    openFiles({raw, psd, pdf, other});
    EXPECT_EQ(host->rawQuestions, QStringList{raw});
    // Pictures and PDF files complete after the coordinated read, the others at once.
    QList<int> codes;
    for (const TavError& alert : host->alerts) codes.append(alert.code);
    // The codes are in order of completion, not in the order of the paths. Art.psd (101) and
    // notes.xyz (259) finish within the opening call, and Shot.dng and Pages.pdf follow once their
    // reads are delivered.
    EXPECT_EQ(codes, (QList<int>{101, 259, 101, 101}));
    EXPECT_EQ(host->progress.size(), 4);
    EXPECT_EQ(host->hideCount - hidden, 4) << "every progress sheet is taken down";
    EXPECT_EQ(controller()->documents().size(), 3);
}

TEST_F(TLDocumentCreationTest, ClipboardPicturesAndSelectedLayersBecomeDocuments)
{
    QImage picture(5, 3, QImage::Format_RGBA8888);
    picture.fill(Qt::green);
    QGuiApplication::clipboard()->setImage(picture);
    EXPECT_TRUE(TLPasteboardController::sharedInstance().canCopyFromPasteboard());
    controller()->newDocumentFromClipboard();
    const auto pasted = controller()->activeDocument();
    ASSERT_TRUE(pasted);
    EXPECT_EQ(pasted->image()->size(), TavSize(5, 3));
    EXPECT_EQ(pasted->displayName(), QStringLiteral("Untitled")) << "a clipboard picture has no name of its own";
    EXPECT_EQ(host->progress, QStringList{QStringLiteral("Tavlora|Opening new document from Clipboard...")});
    QGuiApplication::clipboard()->clear();
    EXPECT_FALSE(TLPasteboardController::sharedInstance().canCopyFromPasteboard());

    // The selected layers as a new document: the progress sheet stays up until its first save.
    host->progress.clear();
    const int hidden = host->hideCount;
    const auto source = controller()->openUntitledDocumentAndDisplayError({}, true);
    // Guards the layer count below: with nothing selected, that comparison could hold with zero
    // layers on both sides.
    ASSERT_FALSE(source->image()->selectedLayers().isEmpty());
    controller()->openAndShowDocumentFromSelectedLayersOfImage(source->image());
    const auto copy = controller()->activeDocument();
    ASSERT_NE(copy, source);
    // The new document holds just as many layers as were selected, so no background layer is added
    // to them.
    EXPECT_EQ(copy->image()->layers().allLayers().size(), source->image()->selectedLayers().size());
    EXPECT_EQ(host->progress, QStringList{QStringLiteral("Tavlora|Opening new document...")});
    // The baseline was taken before the source document was opened, so the single hide belongs to
    // the copy and opening the source takes down no sheet.
    EXPECT_EQ(host->hideCount, hidden + 1);
    EXPECT_FALSE(copy->hasUnautosavedChanges());
}

TEST_F(TLDocumentCreationTest, InteractionBasedAutosaveRunsBeforeNew)
{
    // The two loops cover all four combinations of the setting and the state of the storage. Each
    // pass works on a fresh document and a cleared list of writes, so no result leaks from one
    // pass into the next.
    for (const bool interactionBased : {false, true}) {
        for (const bool failing : {false, true}) {
            SCOPED_TRACE(testing::Message() << interactionBased << failing);
            TLSettings::setBoolForKey(interactionBased, TLSettingDocumentAutosavingInteractionBased);
            storage->writes.clear();
            storage->failWrites = failing;
            const auto active = addDocument();
            controller()->setActiveDocument(active);
            // Gives the active document something to save; without it there would be no pending
            // change for the autosave to clear.
            active->markForAutosaving();
            const int before = int(controller()->documents().size());
            controller()->newDocument();
            EXPECT_EQ(controller()->documents().size(), before + 1) << "the action runs whatever the autosave did";
            // The mark disappears in one combination only, with the setting on and the storage
            // working. With the setting off nothing is tried, and with a failing storage the
            // change stays pending.
            EXPECT_EQ(active->hasUnautosavedChanges(), !interactionBased || failing);
            // A failed write is not recorded, so the count is 1 in that same combination and 0 in
            // the other three. It also shows that the new blank document writes nothing by itself.
            EXPECT_EQ(storage->writes.size(), interactionBased && !failing ? 1 : 0);
        }
    }
}

}  // namespace
}  // namespace doctest
