#pragma once
// Layered documents that other programs wrote from one small picture set of ours, each with the
// summary of what psd-tools read from it, committed under tests/data/psd (made by hand with
// make-fixtures.py there; nothing at test time needs those programs).

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <gtest/gtest.h>

namespace psdPeerFiles {

inline QString path(const QString& name) { return QStringLiteral(TAVLORA_TEST_DATA_DIR "/psd/") + name; }

// "<fixture>.json": the peer, the header values and the layer tree (see make-fixtures.py).
inline QJsonObject summaryOf(const QString& fixture)
{
    QFile file(path(fixture + QStringLiteral(".json")));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    return QJsonDocument::fromJson(file.readAll()).object();
}

}  // namespace psdPeerFiles
