/*
 * Lets a second launch hand its file paths to the instance already running for the same user and
 * display. socketPath gives both sides the same address; the sender writes one message from
 * encodeMessage and disconnects, while the listener collects bytes per connection in m_buffers
 * until readFrom has a whole message. decodeMessage then accepts it entirely or not at all, and
 * the handler receives the paths.
 */
#include "app/shell/TLSingleInstanceChannel.h"

#include <QDataStream>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QUrl>

#include <unistd.h>

namespace {
// The size of the quint32 that encodeMessage puts in front of the payload; decodeMessage and
// readFrom count with it, so the three must agree.
constexpr int kLengthFieldBytes = 4;

QString userName()
{
    const QString name = qEnvironmentVariable("USER");
    // Falls back to the effective user id, so the socket name still differs between users when
    // USER is unset.
    return name.isEmpty() ? QString::number(geteuid()) : name;
}

// The display the launch shows on; the screens of one X display are one session.
QString displaySession()
{
    const QString wayland = qEnvironmentVariable("WAYLAND_DISPLAY");
    if (!wayland.isEmpty()) return wayland;
    static const QRegularExpression screenNumber(QStringLiteral("(:\\d+)\\.\\d+$"));
    // Cuts off the screen number: ":0.1" becomes ":0", and "host:10.0" becomes "host:10". With
    // neither variable set the result is empty and socketPath adds no session part.
    return qEnvironmentVariable("DISPLAY").replace(screenNumber, QStringLiteral("\\1"));
}
}  // namespace

TLSingleInstanceChannel::TLSingleInstanceChannel() = default;
TLSingleInstanceChannel::~TLSingleInstanceChannel() = default;

QString TLSingleInstanceChannel::socketPath()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty()) folder = QDir::tempPath();
    QString name = QStringLiteral("tavlora-") + userName();
    // A Wayland display may be named by a path: encoded, it stays one plain component.
    if (const QString session = displaySession(); !session.isEmpty()) name += QLatin1Char('-') + QString::fromLatin1(QUrl::toPercentEncoding(session));
    return QDir(folder).filePath(name + QStringLiteral(".socket"));
}

// The layout is the payload length, the number of paths, then a byte count and UTF-8 bytes for
// each path. The single path "/a" makes a payload of 4 + 4 + 2 = 10 bytes and a message of 14.
QByteArray TLSingleInstanceChannel::encodeMessage(const QStringList& paths)
{
    QByteArray payload;
    QDataStream out(&payload, QIODevice::WriteOnly);
    out << quint32(paths.size());
    for (const QString& path : paths) {
        const QByteArray bytes = path.toUtf8();
        out << quint32(bytes.size());
        // writeRawData adds no length of its own, which is why the size is written first.
        out.writeRawData(bytes.constData(), int(bytes.size()));
    }
    QByteArray message;
    QDataStream framed(&message, QIODevice::WriteOnly);
    framed << quint32(payload.size());
    message.append(payload);
    return message;
}

// Gives nothing at the first mismatch, never a partial list. A count of 0 is valid and gives an
// empty list, the request to just show the window.
std::optional<QStringList> TLSingleInstanceChannel::decodeMessage(const QByteArray& message)
{
    if (message.size() < kLengthFieldBytes || message.size() > kLengthFieldBytes + kMaximumMessageBytes) return std::nullopt;
    QDataStream in(message);
    quint32 length = 0, count = 0;
    in >> length;
    if (qint64(length) != message.size() - kLengthFieldBytes) return std::nullopt;
    in >> count;
    if (in.status() != QDataStream::Ok || count > quint32(kMaximumPaths)) return std::nullopt;
    QStringList paths;
    for (quint32 i = 0; i < count; ++i) {
        quint32 size = 0;
        in >> size;
        // Checked before the buffer is allocated, so a false size cannot ask for more memory than
        // the message itself takes up.
        if (in.status() != QDataStream::Ok || size > quint32(message.size())) return std::nullopt;
        QByteArray bytes(qsizetype(size), Qt::Uninitialized);
        if (in.readRawData(bytes.data(), int(size)) != int(size) || bytes.contains('\0')) return std::nullopt;
        // Stateless, so a character cut off at the end of the bytes counts as an error instead of
        // being held back for a next call.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString path = utf8.decode(bytes);
        // Relative paths are refused, since they would be resolved against this process's working
        // directory, not the sender's.
        if (utf8.hasError() || !path.startsWith(QLatin1Char('/'))) return std::nullopt;
        paths.append(path);
    }
    // Bytes left over after the last path make the whole message invalid.
    if (!in.atEnd()) return std::nullopt;
    return paths;
}

// True means that the bytes were written, not that the files were opened, as no answer comes back.
// Each wait has the full timeout to itself.
bool TLSingleInstanceChannel::sendToRunningInstance(const QStringList& paths, const QString& path)
{
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(kHandOverTimeout)) return false;
    socket.write(encodeMessage(paths));
    if (!socket.waitForBytesWritten(kHandOverTimeout)) return false;
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState) socket.waitForDisconnected(kHandOverTimeout);
    return true;
}

QString TLSingleInstanceChannel::handOverReport(const QStringList& paths)
{
    if (paths.isEmpty()) return QStringLiteral("Tavlora already runs on this display: asked it to show its window.\n");
    const QString files = paths.size() == 1 ? QStringLiteral("1 file") : QStringLiteral("%1 files").arg(paths.size());
    return QStringLiteral("Tavlora already runs on this display: handed it %1 to open.\n").arg(files);
}

bool TLSingleInstanceChannel::listen(Handler handler, const QString& path)
{
    m_handler = std::move(handler);
    m_server = std::make_unique<QLocalServer>();
    // Listening with access options replaces whatever lies at the path, so a live instance is
    // asked first; nobody answering on a socket that is still there means its process is gone.
    {
        QLocalSocket probe;
        probe.connectToServer(path);
        // The running instance sees this probe as a connection without data: readFrom returns
        // early and the disconnect drops its buffer. False is also returned when listening itself
        // fails.
        if (probe.waitForConnected(kHandOverTimeout)) return false;
    }
    QLocalServer::removeServer(path);
    // Has to be set before listen, which creates the socket with these access rights.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(path)) return false;
    connect(m_server.get(), &QLocalServer::newConnection, this, [this] {
        // One signal may stand for several waiting connections, so all of them are taken.
        while (QLocalSocket* socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readFrom(socket); });
            connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
                m_buffers.remove(socket);
                socket->deleteLater();
            });
            // Data may have arrived before readyRead was connected, and no further signal would
            // announce it.
            readFrom(socket);
        }
    });
    return true;
}

QString TLSingleInstanceChannel::fullServerName() const { return m_server ? m_server->fullServerName() : QString(); }

void TLSingleInstanceChannel::readFrom(QLocalSocket* socket)
{
    QByteArray& buffer = m_buffers[socket];
    buffer += socket->readAll();
    if (buffer.size() < kLengthFieldBytes) return;
    QDataStream in(buffer);
    quint32 length = 0;
    in >> length;
    const qint64 whole = kLengthFieldBytes + qint64(length);
    // With a length of 10 the whole is 14 bytes: at 9 it waits, at 14 it decodes, at 15 it drops
    // everything. A length over the limit is not waited for. The 64-bit sum keeps a length near
    // the 32-bit maximum from wrapping round.
    if (qint64(length) <= kMaximumMessageBytes && buffer.size() < whole) return;
    // One message per connection: what comes with it, or a message over the limit, drops it all.
    const std::optional<QStringList> paths = buffer.size() == whole ? decodeMessage(buffer) : std::nullopt;
    // The buffer reference is invalid from here on; paths already holds its own data.
    m_buffers.remove(socket);
    socket->abort();
    // Called last, when the connection is finished with, so nothing here depends on what the
    // handler does or how long it takes.
    if (paths && m_handler) m_handler(*paths);
}
