// Benchmark main: an application object with the engine's GL context prepared, so GPU
// benchmarks run like the application does, and widgets can be made (the canvas input needs
// them). BM_Memcpy_64MiB is the baseline every other figure is read against.

#include "engine/gpu/TavGLDriverLifetime.h"
#include "engine/gpu/TavGPUContext.h"

#include "BenchSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

static void BM_Memcpy_64MiB(benchmark::State& state)
{
    constexpr size_t kBytes = size_t(64) << 20;
    std::vector<unsigned char> src(kBytes, 1), dst(kBytes);
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), kBytes);
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kBytes) * 2);
}
BENCHMARK(BM_Memcpy_64MiB)->Unit(benchmark::kMillisecond);

// The user's Documents, data, cache and configuration folders inside a scratch folder, before anything
// asks for them: benchmarks that create presets never write into the user's own folders.
static bool redirectUserFolders(const QTemporaryDir& scratch)
{
    const QString config = scratch.filePath(QStringLiteral("config"));
    QFile dirs(config + QStringLiteral("/user-dirs.dirs"));
    if (!QDir().mkpath(config) || !dirs.open(QIODevice::WriteOnly)) return false;
    dirs.write("XDG_DOCUMENTS_DIR=\"" + QFile::encodeName(scratch.filePath(QStringLiteral("Documents"))) + "\"\n");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config));
    qputenv("XDG_DATA_HOME", QFile::encodeName(scratch.filePath(QStringLiteral("data"))));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(scratch.filePath(QStringLiteral("cache"))));
    return true;
}

int main(int argc, char** argv)
{
    QTemporaryDir userFolders;
    if (!userFolders.isValid() || !redirectUserFolders(userFolders)) return 1;
    TavGPUContext::prepareApplication();
    QApplication app(argc, argv);
    for (const auto registration : benchRegistrationsAfterStartUp()) registration();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    TavGLDriverLifetime::keepDriversLoadedAtExit();
    return 0;
}
