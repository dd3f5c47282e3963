#pragma once
// Points the user data folder (autosaves, drafts, the trash) somewhere else for the life of the
// object and puts the previous value back afterwards. Without the restore, later lookups would
// recreate the removed folder and leave it behind in the temporary directory.

#include <QDir>
#include <QTemporaryDir>

#include <optional>

class ScopedDataHome {
public:
    // A fresh, empty data folder inside the test process's scratch folder.
    ScopedDataHome() : m_owned(std::in_place, scratchRoot() + QStringLiteral("/data-XXXXXX")) { point(m_owned->path()); }
    explicit ScopedDataHome(const QString& path) { point(path); }
    ~ScopedDataHome()
    {
        if (m_hadValue)
            qputenv("XDG_DATA_HOME", m_saved);
        else
            qunsetenv("XDG_DATA_HOME");
    }
    ScopedDataHome(const ScopedDataHome&) = delete;
    ScopedDataHome& operator=(const ScopedDataHome&) = delete;

    const QString& path() const { return m_path; }
    QString filePath(const QString& name) const { return QDir(m_path).filePath(name); }

private:
    static QString scratchRoot()
    {
        return qEnvironmentVariableIsEmpty("TAVLORA_TMPDIR") ? QDir::tempPath() : qEnvironmentVariable("TAVLORA_TMPDIR");
    }
    void point(const QString& path)
    {
        m_path = path;
        qputenv("XDG_DATA_HOME", path.toUtf8());
    }

    std::optional<QTemporaryDir> m_owned;
    QString m_path;
    QByteArray m_saved = qgetenv("XDG_DATA_HOME");
    bool m_hadValue = qEnvironmentVariableIsSet("XDG_DATA_HOME");
};
