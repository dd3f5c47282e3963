#pragma once
// One installed colour profile as the catalogue lists it: its file, its description (the name
// documents carry, kept exactly as the file holds it), its colour-space and class signatures as
// four-character text, and its MD5 digest. Two records are equal when their digests are.

#include <QByteArray>
#include <QHashFunctions>
#include <QString>
#include <QUrl>

struct ColorProfile {
    QUrl url;
    QString name;
    QString profileDescription;
    QString colorSpace;
    QString profileClass;
    QByteArray md5;

    friend bool operator==(const ColorProfile& a, const ColorProfile& b) { return a.md5 == b.md5; }
};

inline size_t qHash(const ColorProfile& profile, size_t seed = 0) { return qHash(profile.md5, seed); }
