#pragma once
// One running application per display session of a user: the first launch listens on a socket of
// its user and display, and a later launch on the same display hands it the files it was given
// (or, without files, asks it to raise its window) and ends. A launch on another display (another
// login session, a test's own X server) finds no one listening there and starts an instance of its
// own. A message is a length-prefixed list of UTF-8 paths; anything that is not one well formed
// message of absolute paths within the limits is dropped unread.

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QLocalServer;
class QLocalSocket;

class TLSingleInstanceChannel : public QObject {
public:
    static constexpr int kMaximumPaths = 1000;
    static constexpr qint64 kMaximumMessageBytes = 1024 * 1024;
    // How long a later launch waits for the running one to answer or take its message, in ms.
    static constexpr int kHandOverTimeout = 2000;

    TLSingleInstanceChannel();
    ~TLSingleInstanceChannel() override;

    // The socket of the user's display session: in the user's runtime folder (the temporary folder
    // without one), named after the user and the display the launch shows on: the Wayland display
    // when there is one, else the X display without its screen number (":0.1" is ":0"). Without
    // either, after the user alone.
    static QString socketPath();

    // Frames the paths: the payload's byte count (32 bits, big-endian), then the number of paths
    // and each path's byte count followed by its UTF-8 bytes.
    static QByteArray encodeMessage(const QStringList& paths);
    // The paths of one whole message, or nothing for anything else: a wrong length, more than the
    // limits, a relative path, a NUL, text that is no UTF-8.
    static std::optional<QStringList> decodeMessage(const QByteArray& message);

    // A later launch: answers YES when a running instance took the paths.
    static bool sendToRunningInstance(const QStringList& paths, const QString& path = socketPath());
    // The line a later launch leaves on standard error once the running instance took its paths.
    static QString handOverReport(const QStringList& paths);

    // The first launch: listens for later ones, each message's paths going to the handler (none:
    // raise the window). A socket left by a process that is gone is removed first. Answers
    // whether it listens.
    using Handler = std::function<void(const QStringList& paths)>;
    bool listen(Handler handler, const QString& path = socketPath());
    QString fullServerName() const;

private:
    void readFrom(QLocalSocket* socket);

    std::unique_ptr<QLocalServer> m_server;
    Handler m_handler;
    // What each connection has sent so far.
    QHash<QLocalSocket*, QByteArray> m_buffers;
};
