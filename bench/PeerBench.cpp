// The peer's command-line resampler over a layer like BM_TiledBuffer_Transform_Cubic_4096's:
// 4096 x 4096 RGBA with the same slight scale and quarter-pixel shift, cubic interpolation; and
// its blurs over such a layer: the gaussian beside BM_GaussianBlur_Apply_4096_R20 and _R100, a
// separable box of 41 taps beside BM_BoxBlur_Apply_4096_R20 and the median of an 11 x 11 window
// (its rank filter) beside BM_Median_Apply_4096_R5.
// It runs only where the peer's command (vips, Debian package libvips-tools) is installed, so
// both figures come from one run. Its time includes starting the command and writing its
// output file into memory-backed storage where there is one. The peer's own CPU time (every
// thread of the command, read from the finished children's usage) is the counter peer_cpu, in
// seconds per run: beside the process CPU time of BM_TiledBuffer_Transform_Cubic_4096 it gives a
// ratio that other programs on a busy machine disturb far less than the wall clock does.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include <sys/resource.h>

namespace {

constexpr int kSide = 4096;

// CPU seconds, user and system, of the children that have finished and been waited for.
double childrenCPUSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) * 1e-6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

bool runToCompletion(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(program, arguments);
    return process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// Raw RGBA bytes painted like the tiled benchmark's layer, loaded into the peer's own format.
bool writePeerInput(const QString& vips, const QTemporaryDir& dir, const QString& input)
{
    std::vector<uint8_t> bytes(size_t(kSide) * kSide * 4);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(i * 7 + 3) | 0x80;
    QFile raw(dir.filePath(QStringLiteral("layer.raw")));
    if (!raw.open(QIODevice::WriteOnly) || raw.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size())) != qint64(bytes.size()))
        return false;
    raw.close();
    const QString side = QString::number(kSide);
    return runToCompletion(vips, {QStringLiteral("rawload"), raw.fileName(), input, side, side, QStringLiteral("4")});
}

// Times the peer's command made by arguments(input, output) over the shared 4096 x 4096 input.
void benchPeerCommand(benchmark::State& state, const std::function<QStringList(const QString&, const QString&)>& arguments)
{
    const QString vips = QStandardPaths::findExecutable(QStringLiteral("vips"));
    if (vips.isEmpty()) {
        state.SkipWithError("the peer's command is not installed (vips, from libvips-tools)");
        return;
    }
    const QString memoryBacked = QStringLiteral("/dev/shm");
    QTemporaryDir dir(QDir(memoryBacked).exists() ? memoryBacked + QStringLiteral("/tavlora-bench-XXXXXX") : QString());
    const QString input = dir.filePath(QStringLiteral("layer.v")), output = dir.filePath(QStringLiteral("out.v"));
    if (!dir.isValid() || !writePeerInput(vips, dir, input)) {
        state.SkipWithError("cannot prepare the peer's input");
        return;
    }
    const QStringList command = arguments(input, output);
    const double cpuBefore = childrenCPUSeconds();
    for (auto _ : state) {
        if (!runToCompletion(vips, command)) {
            state.SkipWithError("the peer's command failed");
            return;
        }
    }
    state.counters["peer_cpu"] = benchmark::Counter((childrenCPUSeconds() - cpuBefore) / double(state.iterations()));
    state.SetItemsProcessed(int64_t(state.iterations()) * kSide * kSide);
    state.SetBytesProcessed(int64_t(state.iterations()) * kSide * kSide * 4);
}

// The peer's gaussian blur with the curve of BM_GaussianBlur_Apply_4096_R<radius>: the standard
// deviation (r + 1) / sqrt(2 ln 255), cut where the weight falls below 1/255.
void benchPeerGaussBlur(benchmark::State& state, double radius)
{
    const double sigma = (radius + 1) / std::sqrt(2 * std::log(255.0));
    benchPeerCommand(state, [sigma](const QString& input, const QString& output) {
        return QStringList{QStringLiteral("gaussblur"), input, output, QString::number(sigma, 'g', 17),
                           QStringLiteral("--min-ampl"), QString::number(1.0 / 255, 'g', 17)};
    });
}

// The peer's separable convolution with the box of BM_BoxBlur_Apply_4096_R<radius> (an integer
// radius: 2r + 1 taps of weight 1, divided by their count), from a mask file beside the output.
void benchPeerBox(benchmark::State& state, int radius)
{
    benchPeerCommand(state, [radius](const QString& input, const QString& output) {
        const QString maskPath = QFileInfo(output).dir().filePath(QStringLiteral("box.mat"));
        QFile mask(maskPath);
        const int taps = 2 * radius + 1;
        QStringList ones;
        for (int i = 0; i < taps; ++i) ones << QStringLiteral("1");
        if (mask.open(QIODevice::WriteOnly))
            mask.write(QStringLiteral("%1 1 %1 0\n%2\n").arg(taps).arg(ones.join(QLatin1Char(' '))).toUtf8());
        return QStringList{QStringLiteral("convsep"), input, output, maskPath};
    });
}

}  // namespace

static void BM_Peer_VipsAffine_Cubic_4096(benchmark::State& state)
{
    const QString scale = QString::number(4096.5 / 4096.0, 'g', 17);
    benchPeerCommand(state, [&scale](const QString& input, const QString& output) {
        return QStringList{QStringLiteral("affine"), input, output,
                           QStringLiteral("%1 0 0 %1").arg(scale), QStringLiteral("--interpolate"),
                           QStringLiteral("bicubic"), QStringLiteral("--odx"), QStringLiteral("0.25"),
                           QStringLiteral("--ody"), QStringLiteral("0.25"), QStringLiteral("--oarea"),
                           QStringLiteral("0 0 %1 %1").arg(kSide)};
    });
}
BENCHMARK(BM_Peer_VipsAffine_Cubic_4096)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_Peer_VipsGaussBlur_4096_R20(benchmark::State& state) { benchPeerGaussBlur(state, 20); }
BENCHMARK(BM_Peer_VipsGaussBlur_4096_R20)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_Peer_VipsGaussBlur_4096_R100(benchmark::State& state) { benchPeerGaussBlur(state, 100); }
BENCHMARK(BM_Peer_VipsGaussBlur_4096_R100)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_Peer_VipsBox_4096_R20(benchmark::State& state) { benchPeerBox(state, 20); }
BENCHMARK(BM_Peer_VipsBox_4096_R20)->Unit(benchmark::kMillisecond)->UseRealTime();

// The median of the 11 x 11 window of BM_Median_Apply_4096_R5: rank 60 of its 121 values.
static void BM_Peer_VipsMedian_4096_R5(benchmark::State& state)
{
    benchPeerCommand(state, [](const QString& input, const QString& output) {
        return QStringList{QStringLiteral("rank"), input, output, QStringLiteral("11"), QStringLiteral("11"), QStringLiteral("60")};
    });
}
BENCHMARK(BM_Peer_VipsMedian_4096_R5)->Unit(benchmark::kMillisecond)->UseRealTime();
