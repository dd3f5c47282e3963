/*
 * Keeps the list of fuzz targets and gives them their oracle and scratch files. Targets enter the
 * list during static initialisation, and the runners look them up afterwards. Scratch paths are
 * reused: inputFile() goes through emptyFolder(), so each call deletes the file that the previous
 * one returned.
 */
#include "tests/fuzz/FuzzTargets.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

std::vector<FuzzTarget>& registry()
{
    // A local static is constructed on first use, so registration works whichever source file's
    // initialisers run first.
    static std::vector<FuzzTarget> targets;
    return targets;
}

QString scratchRoot()
{
    const QString root = qEnvironmentVariable("TAVLORA_TMPDIR", QDir::tempPath()) + QStringLiteral("/fuzz-inputs");
    QDir().mkpath(root);
    return root;
}

}  // namespace

namespace fuzz {

bool registerTarget(const FuzzTarget& target)
{
    registry().push_back(target);
    return true;
}

std::vector<FuzzTarget> targets()
{
    // Registration order across source files is not fixed, so a copy is sorted by name.
    std::vector<FuzzTarget> sorted = registry();
    std::sort(sorted.begin(), sorted.end(), [](const FuzzTarget& a, const FuzzTarget& b) { return qstrcmp(a.name, b.name) < 0; });
    return sorted;
}

const FuzzTarget* targetNamed(const QString& name)
{
    // The answer points into the registry; a later registration may move the elements and
    // invalidate it.
    for (const FuzzTarget& target : registry())
        if (name == QLatin1String(target.name)) return &target;
    return nullptr;
}

void check(bool condition, const char* what)
{
    if (condition) return;
    std::fprintf(stderr, "fuzz oracle failed: %s\n", what);
    std::fflush(stderr);
    std::abort();
}

QString inputFile(const QString& name, QByteArrayView bytes)
{
    const QString path = emptyFolder(QStringLiteral("input")) + QLatin1Char('/') + name;
    QFile file(path);
    check(file.open(QIODevice::WriteOnly) && file.write(bytes.data(), bytes.size()) == bytes.size(), "the input is written to its file");
    return path;
}

QString emptyFolder(const QString& name)
{
    const QString path = scratchRoot() + QLatin1Char('/') + name;
    QDir(path).removeRecursively();
    check(QDir().mkpath(path), "a scratch folder is made");
    return path;
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace fuzz
