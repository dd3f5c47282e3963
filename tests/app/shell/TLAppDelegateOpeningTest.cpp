// Files handed to the application from outside: requests within the batch delay open as one
// batch, one file at a time in their order, each by the route of its kind, ending with the batch's
// last document in front; a refused file tells its error once. And the channel through which a
// later launch hands its files to the running one.

#include "tests/app/shell/MainWindowFixture.h"

#include "app/shell/TLAppDelegate.h"
#include "app/shell/TLSingleInstanceChannel.h"
#include "model/documentmodel/TLSaveOperation.h"
#include "model/documents/TLFileFormat.h"
#include "tests/support/EventsUntil.h"

#include <QDataStream>
#include <QLocalSocket>
#include <QTemporaryDir>

#include <map>
#include <optional>

namespace {

class AppDelegateOpeningTest : public MainWindowTest {
protected:
    bool startsWithDocument() const override { return false; }
    TLAppDelegate& delegate() { return interface->delegate(); }
    QString inFolder(const QString& name) const { return QDir(folder.path()).filePath(name); }

    QString writePNG(const QString& name)
    {
        QImage picture(40, 30, QImage::Format_RGBA8888);
        picture.fill(QColor(200, 40, 40));
        const QString path = inFolder(name);
        EXPECT_TRUE(picture.save(path, "PNG"));
        return path;
    }
    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        QFile file(inFolder(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }
    // A native document saved and closed again.
    QString writeDocument(const QString& name)
    {
        controller->newDocument();
        tick(0.25);
        const auto document = controller->activeDocument();
        EXPECT_TRUE(document);
        const QString path = inFolder(name);
        bool saved = false;
        document->saveToURLOfTypeForSaveOperationCompletionHandler(path, TLFileFormatTavloraFileUTI, TLSaveOperation::SaveAs,
                                                                   [&](const std::optional<TavError>& error) { saved = !error; });
        EXPECT_TRUE(saved);
        controller->removeDocument(document);
        controller->setActiveDocument(nullptr);
        host->progress.clear();
        host->hideCount = 0;
        return path;
    }
    void settleOpening()
    {
        // The files are read on a worker, which needs real time between the ticks of the virtual clock.
        testsupport::eventsUntil([&] {
            tick(0.02);
            return delegate().filesToBeOpened().isEmpty();
        });
        tick(0.25);
    }
    static QString titleOf(const QString& progress) { return progress.section(QLatin1Char('|'), 0, 0); }
    static QString canonical(const QString& path) { return QFileInfo(path).canonicalFilePath(); }

    QTemporaryDir folder;
};

TEST_F(AppDelegateOpeningTest, RequestsWithinTheDelayOpenAsOneBatchInOrderEndingWithTheLastDocument)
{
    const QString document = writeDocument(QStringLiteral("Painting.tavlora"));
    const QString picture = writePNG(QStringLiteral("Photo.png"));
    const QString colors = writeFile(QStringLiteral("Swatches.tavlora_colors"), "[]");

    delegate().applicationOpenFiles({picture});
    tick(0.1);
    delegate().applicationOpenFiles({colors, document});
    tick(0.05);
    // Still within the delay of the first request: nothing has started.
    EXPECT_TRUE(host->progress.isEmpty());
    EXPECT_EQ(delegate().filesToBeOpened().size(), 3);
    settleOpening();

    ASSERT_EQ(host->progress.size(), 3);
    EXPECT_EQ(titleOf(host->progress[0]), "Photo");
    EXPECT_EQ(titleOf(host->progress[1]), "Swatches");
    EXPECT_EQ(host->progress[2], "Painting|Opening \"Painting\"...");
    ASSERT_TRUE(controller->activeDocument());
    EXPECT_EQ(canonical(controller->activeDocument()->fileURL()), canonical(document));
    EXPECT_EQ(controller->documents().size(), 2);
}

TEST_F(AppDelegateOpeningTest, OneFileOpensAtOnceAndAnOpenDocumentIsOnlyBroughtForward)
{
    const QString document = writeDocument(QStringLiteral("Sketch.tavlora"));
    EXPECT_TRUE(delegate().applicationOpenFile(document));
    settleOpening();
    ASSERT_EQ(controller->documents().size(), 1);
    EXPECT_EQ(host->progress.size(), 1);
    EXPECT_GE(host->hideCount, 1);

    // A second request for the same file shows no sheet and opens nothing twice.
    const QString picture = writePNG(QStringLiteral("Other.png"));
    delegate().applicationOpenFile(picture);
    settleOpening();
    ASSERT_EQ(controller->documents().size(), 2);
    host->progress.clear();
    delegate().applicationOpenFiles({document});
    settleOpening();
    EXPECT_TRUE(host->progress.isEmpty());
    EXPECT_EQ(controller->documents().size(), 2);
    EXPECT_EQ(canonical(controller->activeDocument()->fileURL()), canonical(document));
}

TEST_F(AppDelegateOpeningTest, ARefusedFileTellsItsErrorOnceAndTheChainGoesOn)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        bool sheet;
    };
    const Case cases[] = {
        {"notes.xyz", "plain text", false},          // nothing takes the name: no sheet, the cannot-open error
        {"Broken.png", "not a picture", true},       // the importer's error, its sheet taken down
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host->progress.clear();
        host->alerts.clear();
        host->hideCount = 0;
        const QString path = writeFile(QString::fromLatin1(c.name), c.bytes);
        delegate().applicationOpenFiles({path});
        settleOpening();
        // The documents' own open of a file nothing took reads it on a worker first.
        testsupport::eventsUntil([&] {
            tick(0.02);
            return !host->alerts.isEmpty();
        });
        tick(0.1);
        EXPECT_EQ(host->progress.size(), c.sheet ? 1 : 0);
        EXPECT_EQ(host->hideCount, c.sheet ? 1 : 0);
        EXPECT_EQ(host->alerts.size(), 1);
        EXPECT_TRUE(controller->documents().isEmpty());
    }

    // A refused file in the middle of a batch does not stop the files after it.
    const QString picture = writePNG(QStringLiteral("Fine.png"));
    delegate().applicationOpenFiles({inFolder(QStringLiteral("notes.xyz")), picture});
    settleOpening();
    EXPECT_EQ(controller->documents().size(), 1);
}

TEST_F(AppDelegateOpeningTest, TheLastDocumentCandidateIsTheLastFileOfADocumentKind)
{
    EXPECT_EQ(TLAppDelegate::findLastTavloraDocumentCandidate({"/a/one.png", "/a/two.tavlora", "/a/three.tavlora_colors"}), "/a/two.tavlora");
    EXPECT_EQ(TLAppDelegate::findLastTavloraDocumentCandidate({"/a/x.tavlora_colors", "/a/y.xyz"}), QString());
}

// ---- The channel between launches ---------------------------------------------------------------

QByteArray framed(const QByteArray& payload)
{
    QByteArray message;
    QDataStream out(&message, QIODevice::WriteOnly);
    out << quint32(payload.size());
    return message + payload;
}

TEST(SingleInstanceChannel, MessagesCarryAbsolutePathsAndAnythingElseIsDropped)
{
    const QStringList paths{QStringLiteral("/home/painter/Sky.png"), QString::fromUtf8("/home/painter/Ébauche tavlora.tavlora")};
    EXPECT_EQ(TLSingleInstanceChannel::decodeMessage(TLSingleInstanceChannel::encodeMessage(paths)), paths);
    EXPECT_EQ(TLSingleInstanceChannel::decodeMessage(TLSingleInstanceChannel::encodeMessage({})), QStringList());

    QByteArray wrongLength = TLSingleInstanceChannel::encodeMessage(paths);
    wrongLength[3] = char(wrongLength[3] + 1);
    QByteArray tooMany;
    QDataStream out(&tooMany, QIODevice::WriteOnly);
    out << quint32(TLSingleInstanceChannel::kMaximumPaths + 1);
    const QByteArray cases[] = {
        wrongLength,
        TLSingleInstanceChannel::encodeMessage({QStringLiteral("relative/Sky.png")}),
        TLSingleInstanceChannel::encodeMessage({QString::fromUtf8("/home/a\0b.png", 13)}),
        framed(tooMany),
        framed(QByteArray(TLSingleInstanceChannel::kMaximumMessageBytes + 1, 'a')),
        TLSingleInstanceChannel::encodeMessage(paths).chopped(1),
        TLSingleInstanceChannel::encodeMessage(paths) + "x",
        QByteArray("\0\0", 2),
    };
    for (const QByteArray& message : cases) EXPECT_FALSE(TLSingleInstanceChannel::decodeMessage(message)) << message.left(40).toHex().constData();

    // No UTF-8.
    QByteArray badText;
    QDataStream text(&badText, QIODevice::WriteOnly);
    text << quint32(1) << quint32(3);
    badText.append("/\xff\xfe", 3);
    EXPECT_FALSE(TLSingleInstanceChannel::decodeMessage(framed(badText)));
}

TEST(SingleInstanceChannel, ALaterLaunchHandsItsPathsToTheRunningOneOverAnOwnerOnlySocket)
{
    QTemporaryDir runtime;
    const QString socket = QDir(runtime.path()).filePath(QStringLiteral("tavlora-test.socket"));
    // Nobody runs yet: the paths are not taken.
    EXPECT_FALSE(TLSingleInstanceChannel::sendToRunningInstance({QStringLiteral("/a.png")}, socket));

    // A socket left behind by a process that is gone is taken over.
    {
        QFile stale(socket);
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    }
    TLSingleInstanceChannel running;
    QList<QStringList> received;
    ASSERT_TRUE(running.listen([&](const QStringList& paths) { received.append(paths); }, socket));
    EXPECT_EQ(QFileInfo(socket).permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther), 0);

    const QStringList paths{QStringLiteral("/pictures/a.png"), QStringLiteral("/pictures/b.tavlora")};
    EXPECT_TRUE(TLSingleInstanceChannel::sendToRunningInstance(paths, socket));
    EXPECT_TRUE(TLSingleInstanceChannel::sendToRunningInstance({}, socket));
    // A malformed message changes nothing.
    {
        QLocalSocket rogue;
        rogue.connectToServer(socket);
        ASSERT_TRUE(rogue.waitForConnected(1000));
        rogue.write(TLSingleInstanceChannel::encodeMessage({QStringLiteral("relative.png")}));
        rogue.waitForBytesWritten(1000);
        rogue.disconnectFromServer();
    }
    for (int turn = 0; turn < 200 && received.size() < 2; ++turn) QTest::qWait(5);
    QTest::qWait(20);
    ASSERT_EQ(received.size(), 2);
    EXPECT_EQ(received[0], paths);
    EXPECT_TRUE(received[1].isEmpty());

    // A second listener on a live socket does not steal it.
    TLSingleInstanceChannel second;
    EXPECT_FALSE(second.listen([](const QStringList&) {}, socket));
}

// Sets environment variables for the life of the object and puts the earlier values back.
class ScopedEnvironment {
public:
    ~ScopedEnvironment()
    {
        for (const auto& [name, value] : m_saved) {
            if (value) qputenv(name.constData(), *value);
            else qunsetenv(name.constData());
        }
    }
    void set(const char* name, const QString& value)
    {
        m_saved.try_emplace(name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt);
        qputenv(name, value.toUtf8());
    }

private:
    std::map<QByteArray, std::optional<QByteArray>> m_saved;
};

TEST(SingleInstanceChannel, EachDisplaySessionHasASocketOfItsOwn)
{
    QTemporaryDir runtime;
    ASSERT_TRUE(QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    ScopedEnvironment environment;
    environment.set("XDG_RUNTIME_DIR", runtime.path());
    const auto socketOf = [&](const QString& wayland, const QString& display) {
        environment.set("WAYLAND_DISPLAY", wayland);
        environment.set("DISPLAY", display);
        return TLSingleInstanceChannel::socketPath();
    };
    const QString first = socketOf({}, QStringLiteral(":0"));
    const QString second = socketOf({}, QStringLiteral(":1"));
    EXPECT_NE(first, second);
    // The screens of one X display are one session; a Wayland display names the session.
    EXPECT_EQ(socketOf({}, QStringLiteral(":0.1")), first);
    EXPECT_NE(socketOf(QStringLiteral("wayland-0"), QStringLiteral(":0")), first);
    EXPECT_EQ(socketOf(QStringLiteral("wayland-0"), QStringLiteral(":0")), socketOf(QStringLiteral("wayland-0"), {}));
    for (const QString& path : {first, socketOf(QStringLiteral("/run/user/1000/wayland-1"), {}), socketOf({}, QStringLiteral("host/x:3"))})
        EXPECT_EQ(QFileInfo(path).absolutePath(), runtime.path()) << path.toStdString();

    // Two instances run side by side, and a later launch reaches the one of its own display.
    TLSingleInstanceChannel onFirst, onSecond;
    QStringList firstReceived, secondReceived;
    ASSERT_TRUE(onFirst.listen([&](const QStringList& paths) { firstReceived += paths; }, first));
    ASSERT_TRUE(onSecond.listen([&](const QStringList& paths) { secondReceived += paths; }, second));
    socketOf({}, QStringLiteral(":1.0"));
    EXPECT_TRUE(TLSingleInstanceChannel::sendToRunningInstance({QStringLiteral("/pictures/Sky.png")}));
    testsupport::eventsUntil([&] { return !secondReceived.isEmpty(); });
    EXPECT_EQ(secondReceived, QStringList{QStringLiteral("/pictures/Sky.png")});
    EXPECT_TRUE(firstReceived.isEmpty());
    // A display where nothing runs: the launch starts its own instance.
    socketOf({}, QStringLiteral(":2"));
    EXPECT_FALSE(TLSingleInstanceChannel::sendToRunningInstance({QStringLiteral("/pictures/Sky.png")}));
}

}  // namespace
