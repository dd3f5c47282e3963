#pragma once
// The readers of outside bytes as fuzz targets. A target takes one input the way the application
// takes such bytes (a file it opens, data on the clipboard), checks what must hold after it, and
// stops the process with a message when something does not, as a sanitizer does. Its seeds are
// inputs the project's own writers make.
//
// The same targets run under libFuzzer (the fuzz build, one program for all, the target named by
// TAVLORA_FUZZ_TARGET) and in the test run, which replays every target over its seeds and its
// saved findings (tests/fuzz/findings/<target>/).

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <vector>

struct FuzzTarget {
    const char* name;
    void (*run)(QByteArrayView input);
    QList<QByteArray> (*seeds)();
};

namespace fuzz {

// Enters a target at static initialisation; answers true.
bool registerTarget(const FuzzTarget& target);
// Every target, sorted by name.
std::vector<FuzzTarget> targets();
// Null for an unknown name.
const FuzzTarget* targetNamed(const QString& name);

// An oracle: aborts with the message when the condition fails.
void check(bool condition, const char* what);
// The input as a file of that name in a folder of the process's own, replaced on every call.
QString inputFile(const QString& name, QByteArrayView bytes);
// An empty folder of the process's own, made again on every call.
QString emptyFolder(const QString& name);
// The bytes of a file; empty when it cannot be read.
QByteArray fileBytes(const QString& path);

}  // namespace fuzz

// Defines and registers the target `name` (an identifier): the body runs over `input`.
#define TAV_FUZZ_TARGET(name, seedsFunction)                                                                     \
    static void fuzzTarget_##name(QByteArrayView input);                                                        \
    [[maybe_unused]] static const bool fuzzTargetRegistered_##name = fuzz::registerTarget({#name, &fuzzTarget_##name, seedsFunction}); \
    static void fuzzTarget_##name(QByteArrayView input)
