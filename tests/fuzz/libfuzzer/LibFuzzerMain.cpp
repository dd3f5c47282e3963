// The fuzzer program: libFuzzer's entry points over the target named by TAVLORA_FUZZ_TARGET, in
// an application prepared as the real one is (the engine's shared GL context, widgets), with the
// user's folders moved into a scratch folder of the process's own. With TAVLORA_FUZZ_SEEDS set to
// a folder, the target's seeds are written there first. TAVLORA_FUZZ_TARGET=list prints the
// targets' names.

#include "engine/gpu/TavGLDriverLifetime.h"
#include "engine/gpu/TavGPUContext.h"
#include "model/documentmodel/TLModalRunner.h"
#include "tests/fuzz/FuzzTargets.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace {

const FuzzTarget* chosen = nullptr;
// The process's own scratch folder, with the user's folders inside.
QTemporaryDir* scratch = nullptr;

void moveUserFoldersInto(const QString& root)
{
    const QString home = root + QStringLiteral("/home");
    QDir().mkpath(home + QStringLiteral("/config"));
    QFile dirs(home + QStringLiteral("/config/user-dirs.dirs"));
    fuzz::check(dirs.open(QIODevice::WriteOnly), "the scratch user folders are made");
    dirs.write("XDG_DOCUMENTS_DIR=\"" + QFile::encodeName(home) + "/Documents\"\n");
    dirs.close();
    qputenv("TAVLORA_TMPDIR", QFile::encodeName(root));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home + QStringLiteral("/config")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home + QStringLiteral("/data")));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(home + QStringLiteral("/cache")));
}

void writeSeeds(const FuzzTarget& target, const QString& folder)
{
    QDir().mkpath(folder);
    int index = 0;
    for (const QByteArray& seed : target.seeds()) {
        QFile file(QStringLiteral("%1/seed-%2").arg(folder).arg(++index));
        fuzz::check(file.open(QIODevice::WriteOnly) && file.write(seed) == seed.size(), "a seed is written");
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    const QString name = qEnvironmentVariable("TAVLORA_FUZZ_TARGET");
    if (name == QLatin1String("list")) {
        for (const FuzzTarget& target : fuzz::targets()) std::printf("%s\n", target.name);
        std::exit(0);
    }
    chosen = fuzz::targetNamed(name);
    if (!chosen) {
        std::fprintf(stderr, "TAVLORA_FUZZ_TARGET names no target: \"%s\" (TAVLORA_FUZZ_TARGET=list lists them)\n", qPrintable(name));
        std::exit(2);
    }
    scratch = new QTemporaryDir(QDir::tempPath() + QStringLiteral("/tavlora-fuzz-XXXXXX"));
    fuzz::check(scratch->isValid(), "the scratch folder is made");
    moveUserFoldersInto(scratch->path());
    TavGPUContext::prepareApplication();
    // libFuzzer ends the process with exit(): the application and the engine's GL state stay until
    // the process is gone, as they do when the application quits, instead of being torn down by
    // static destructors in no particular order.
    new QApplication(*argc, *argv);
    std::atexit(TavGLDriverLifetime::keepDriversLoadedAtExit);
    QGuiApplication::setOrganizationName(QStringLiteral("Tavlora"));
    QGuiApplication::setApplicationName(QStringLiteral("TavloraFuzz"));
    // No dialog may wait for a user.
    TLModalRunner::shared().startRecording([](const QString&) {});
    if (const QString seeds = qEnvironmentVariable("TAVLORA_FUZZ_SEEDS"); !seeds.isEmpty()) writeSeeds(*chosen, seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    chosen->run(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)));
    // The alerts an input raised were answered; what they showed is not kept from input to input.
    TLModalRunner::shared().takePresentations();
    // libFuzzer leaves by exit() once its time is up. The libraries and their items, made during
    // the first input, would then be destroyed after Qt's own statics of that input, which their
    // GL clean-up needs: the process removes its scratch folder and ends at once instead (exit
    // handlers run in reverse order, so this one, entered after them, runs first). Findings never
    // take this road: libFuzzer reports them and ends the process itself.
    static const bool endsWithoutDestructors = std::atexit([] {
        scratch->remove();
        std::_Exit(0);
    }) == 0;
    (void)endsWithoutDestructors;
    return 0;
}
