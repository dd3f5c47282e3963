#include "engine/dabs/TavDabOperation.h"

#include "engine/dabs/TavDabCoverage.h"
#include "engine/gpu/TavGPUContext.h"
#include "engine/gpu/TavGPUProgram.h"
#include "engine/gpu/TavOperationParameters.h"
#include "engine/gpu/TavShaderResource.h"
#include "engine/storage/TavStorage2.h"
#include "platform/TavBreadcrumbs.h"
#include "platform/TavException.h"
#include "platform/TavParallel.h"
#include "util/TavValueAdditions.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <span>
#include <utility>
#include <variant>
#include <vector>

namespace {
constexpr int64_t kOneByte = 1;
constexpr int64_t kRGBA8 = 5;
constexpr int64_t kRGBA16 = 7;
// Dabs up to this many pixels are drawn on the CPU, into the tile's texture copy in RAM. Measured
// on llvmpipe (eight cores, the same dabs both ways): with the tile kept in RAM the CPU drew 32 px
// dabs into 8-bit tiles at two to five times the rasteriser's rate, its cost being per pixel
// where the rasteriser's per call (state, scene set-up, waking its threads) dominates. Into 16-bit
// tiles, compiled for the host's vector width, the CPU drew a real stroke's 32 px dabs in about
// half the rasteriser's time. Where the GL itself draws on the processor, every dab the CPU path
// takes goes there: with their rows over the cores, 128 and 512 px dabs took a quarter to a half
// of the rasteriser's time, uploads included.
constexpr double kCPUMaxPixels = 64 * 64;
// Boxes of at least this many pixels are split by rows over the cores: the dabs a context
// without the program's path sends here (processCPU()), and any dab on a software rasteriser,
// may be of any size.
constexpr int kFanOutPixels = 64 * 64;

const QString kStrokePatternWidth = QStringLiteral("patternWidth");
const QString kStrokePatternContrast = QStringLiteral("patternContrast");
const QString kStrokePatternContrastSlant = QStringLiteral("patternContrastSlant");
const QString kStrokePatternOffset = QStringLiteral("patternOffset");
const QString kStrokePatternInvert = QStringLiteral("patternInvert");
const QStringList kStrokePatternInts = {QStringLiteral("patternHeight"), QStringLiteral("patternBlending")};
const QStringList kStrokePatternFloats = {QStringLiteral("patternEmboss"), QStringLiteral("patternScale"),
                                          QStringLiteral("patternAngle"), QStringLiteral("patternBrightness"),
                                          QStringLiteral("patternOpacity")};

// The tip raster as the coverage reads it: the RAM pixels, else the texture's copy in RAM.
std::optional<TavDabCoverage::ImageTip> imageTipOf(TavStorage2& tip)
{
    if (tip.format() != kOneByte || tip.width() < 1 || tip.height() < 1) return std::nullopt;
    const uint8_t* pixels = tip.data8() ? tip.data8() : tip.textureCopyInRAM();
    if (!pixels) return std::nullopt;
    TavDabCoverage::ImageTip image;
    image.pixels = pixels;
    image.width = tip.width();
    image.height = tip.height();
    image.bytesPerRow = tip.data8() ? tip.bytesPerRow() : tip.textureCopyBytesPerRow();
    image.bytesPerPixel = tip.bytesPerPixel();
    return image;
}

// What a thread drawing a dab's rows reads. It is handed over by value, so the rows' loop keeps it
// in registers across the coverage and composite calls it cannot see into, instead of reading it
// again through references after each.
struct DabRows {
    const TavDabCoverage* coverage;
    const TavDabOperation::StoredRowComposite* composite;
    TavDabRow::StoredBox box;
};

// What a thread keeps from dab to dab: the coverage, aimed at each dab in turn, keeps its columns'
// memory, and the buffers of a run of rows theirs. One per thread, where one per buffer cost a
// look-up of each per dab.
struct ThreadRowsScratch {
    TavDabCoverage coverage;
    std::vector<float> runCoverage;
    std::vector<TavDabCoverage::Span> runSpans;
    std::vector<TavDabRow::StoredRow> runRows;

    // Grown only: a dab uses the front of what a larger one needed.
    void fit(int rows, int padded)
    {
        if (runCoverage.size() < size_t(rows) * size_t(padded)) runCoverage.resize(size_t(rows) * size_t(padded));
        if (runSpans.size() < size_t(rows)) {
            runSpans.resize(size_t(rows));
            runRows.resize(size_t(rows));
        }
    }
};

// Composites the rows first, first + step, … of the dab's box.
void drawDabRows(ThreadRowsScratch& scratch, const DabRows rows, int first, int step)
{
    // The coverage of a run of rows is worked out in one call before they are composited: its
    // stores have reached the cache when the composite reads them, where wide reads straight
    // after narrower stores wait for them. A run holds as many rows as fit this many floats, so a
    // large dab's coverage stays in the first-level cache.
    constexpr int kRunFloats = 2048;
    const TavDabRow::StoredBox& box = rows.box;
    const int runRows = std::max(1, kRunFloats / box.padded);
    scratch.fit(runRows, box.padded);
    // Locals for what the loop reads, which the calls it cannot see into would otherwise make it
    // read again from the vectors' own members.
    float* const runCoverage = scratch.runCoverage.data();
    TavDabCoverage::Span* const runSpans = scratch.runSpans.data();
    TavDabRow::StoredRow* const toComposite = scratch.runRows.data();
    // The span's columns are not negative, so a mask rounds them to blocks.
    constexpr int kBlockMask = ~(TavDabRow::kBlock - 1);
    for (int runFirst = first; runFirst < box.h; runFirst += runRows * step) {
        const int runCount = std::min(runRows, (box.h - runFirst + step - 1) / step);
        rows.coverage->rows(box.y + runFirst, runCount, step, runCoverage, runSpans);
        int composited = 0;
        for (int i = 0; i < runCount; ++i) {
            const size_t r = size_t(runFirst + i * step);
            // The run of pixels composited: the covered span from the start of its block (to the
            // end of its last where it may), or the whole row.
            const TavDabCoverage::Span covered = runSpans[i];
            const int start = box.keepsUncovered ? covered.first & kBlockMask : 0;
            const int count = box.keepsUncovered ? std::min((covered.end + TavDabRow::kBlock - 1) & kBlockMask, box.runLimit) - start : box.w;
            if (count <= 0) continue;
            const size_t offset = size_t(start) * size_t(box.pixelBytes);
            toComposite[composited++] = {runCoverage + size_t(i) * size_t(box.padded) + start, box.source + r * size_t(box.sourceRowBytes) + offset,
                                         box.destination + r * size_t(box.destinationRowBytes) + offset, count};
        }
        if (composited > 0) (*rows.composite)(toComposite, composited);
    }
}
}  // namespace

QString TavDabOperation::fragmentShader(const char* fileName)
{
    static const std::pair<QString, QString> libraries[] = {
        {QStringLiteral("_DAB_TABLES_FUNCTIONS_"), TavShaderResource::text("TavDabTables.glsl")},
        {QStringLiteral("_DAB_PATTERN_FUNCTIONS_"), TavShaderResource::text("TavDabPattern.glsl")},
        {QStringLiteral("_DAB_AUX_FUNCTIONS_"), TavShaderResource::text("TavDabAuxTexture.glsl")},
        {QStringLiteral("_DAB_SWITCH_DEFAULTS_"), TavShaderResource::text("TavDabSwitchDefaults.glsl")}};
    QString text = TavShaderResource::text(fileName);
    for (const auto& [placeholder, library] : libraries) text.replace(placeholder, library);
    return text;
}

void TavDabOperation::process()
{
    const TavRect box = pixelBoxOfDab();
    const bool cpuFirst = box.size.width * box.size.height <= kCPUMaxPixels || TavGPUContext::deviceRastersOnCPU();
    if (cpuFirst && drawOnCPU(box)) return;
    drawKeptDabs();
    TavOperation2::process();
}

void TavDabOperation::processCPU()
{
    if (drawOnCPU(pixelBoxOfDab())) return;
    const QString message = QStringLiteral("%1 (%2) has no CPU path; the tile was not drawn").arg(name(), className());
    TavBreadcrumbs::leave(message);
    throw TavException("No CPU path", message.toStdString());
}

void TavDabOperation::processGPU()
{
    drawKeptDabs();
    if (m_switchedShaderFile) {
        TavDabSwitches switches;
        fixSwitches(switches);
        useProgramForSwitches(switches);
    }
    TavOperation2::processGPU();
}

void TavDabOperation::setSwitchedProgram(const char* fileName)
{
    m_switchedShaderFile = fileName;
    TavDabSwitches switches;
    fixSwitches(switches);
    useProgramForSwitches(switches);
}

void TavDabOperation::useProgramForSwitches(const TavDabSwitches& switches)
{
    const uint64_t key = switches.key();
    if (const auto found = m_switchedPrograms.constFind(key); found != m_switchedPrograms.constEnd()) {
        // A copy of the operation may run its original's program.
        if (gpuProgram() != *found) {
            setGpuProgram(*found);
            updateCachedUniforms();
        }
        return;
    }
    const QString source = switches.defines() + fragmentShader(m_switchedShaderFile);
    if (!gpuProgram()) {
        // The first program declares the samplers and attributes every later one shares.
        setGPUProgramWithVertexShaderFragmentShader(twoInputVertexShader(), source);
    } else {
        auto program = TavGPUContext::sharedContext().programForVertexShaderFragmentShader(
            twoInputVertexShader(), prepareFragmentShaderFrameStorageReadsAllowed(source, readsFramebuffer()));
        initializeProgram(program);
        for (const QString& uniform : uniforms()) program->updateUniformIndex(uniform);
        setGpuProgram(program);
        updateCachedUniforms();
    }
    m_switchedPrograms.insert(key, gpuProgram());
}

void TavDabOperation::fixMainDabSwitches(TavDabSwitches& switches) const
{
    TavDabOperation::fixSwitches(switches);
    switches.fix(TavDabSwitch::Emboss, emboss() > 0);
    switches.fix(TavDabSwitch::Aux, auxMode() > 1);
    switches.fix(TavDabSwitch::Pattern, patternWidth() > 0);
    switches.fix(TavDabSwitch::PatternEmboss, patternEmboss() != 0);
    switches.fix(TavDabSwitch::PatternFirst, patternOverrideStampBriCon());
    switches.fix(TavDabSwitch::BrightnessContrast, brightness() != 0 || contrastSlant(contrast()) != 1);
    switches.fix(TavDabSwitch::BlendEachStamp, blendEachStamp());
}

void TavDabOperation::fixSwitches(TavDabSwitches& switches) const
{
    // Each switch is fixed only where the uniforms it stands for are sent for this dab, so the
    // program computes what the uniforms would have decided.
    const bool imageTip = drawCircleDiameter() < 0;
    const bool gradationSent = gradation() >= 0;
    switches.fix(TavDabSwitch::ImageTip, imageTip);
    if (gradationSent) switches.fix(TavDabSwitch::Gradation, gradation() > 0);
    switches.fix(TavDabSwitch::HardEdges, hardEdges());
    switches.fix(TavDabSwitch::Noise, drawCircleRandomSeed() >= 0);
    if (imageTip) return;
    switches.fix(TavDabSwitch::Tilt, drawCircleTiltScale() != 1);
    if (gradationSent)
        switches.fix(TavDabSwitch::Rotate, drawCircleAngle() != 0 && (gradation() > 0 || drawCircleSqueeze() != 1));
    switches.fix(TavDabSwitch::Round, drawCircleSqueeze() == 1);
    switches.fix(TavDabSwitch::SoftEdge, drawCircleEdgeSoftness() > 0.01f);
}

void TavDabOperation::setIntUniformFromParameter(const QString& name)
{
    setUniformIntForName(TavOperationParameters::intValue(*this, name), name);
}

void TavDabOperation::setFloatUniformFromParameter(const QString& name)
{
    setUniformFloatForName(TavOperationParameters::floatValue(*this, name, 0.0f), name);
}

void TavDabOperation::addStrokePatternUniforms()
{
    for (const QString& name : {kStrokePatternWidth, kStrokePatternContrastSlant, kStrokePatternOffset, kStrokePatternInvert})
        addUniform(name);
    for (const QString& name : kStrokePatternInts + kStrokePatternFloats) addUniform(name);
}

void TavDabOperation::setStrokePatternUniforms()
{
    setIntUniformFromParameter(kStrokePatternWidth);
    // Without a pattern its other parameters are not read.
    if (TavOperationParameters::intValue(*this, kStrokePatternWidth) <= 0) return;
    for (const QString& name : kStrokePatternInts) setIntUniformFromParameter(name);
    for (const QString& name : kStrokePatternFloats) setFloatUniformFromParameter(name);
    setUniformIntForName(TavOperationParameters::boolValue(*this, kStrokePatternInvert) ? 1 : 0, kStrokePatternInvert);
    setUniformFloatForName(contrastSlant(TavOperationParameters::floatValue(*this, kStrokePatternContrast, 0.0f)),
                           kStrokePatternContrastSlant);
    setUniformPointForName(tavbezier::CGPointValue(parameters().value(kStrokePatternOffset)), kStrokePatternOffset);
}

TavDabOperation::StoredRowComposite TavDabOperation::cpuStoredComposite(const TavDabSwitches&) const
{
    return {};
}

bool TavDabOperation::cpuCompositeKeepsUncoveredPixels() const
{
    return false;
}

TavRect TavDabOperation::pixelBoxOfDab() const
{
    // The rasteriser covers the pixels whose centres lie inside the quad.
    const TavRect r = inputRect();
    const auto first = [](double edge) { return std::ceil(edge - 0.5); };
    const double width = outputStorage() ? outputStorage()->width() : 0;
    const double height = outputStorage() ? outputStorage()->height() : 0;
    const double x0 = std::max(0.0, first(r.origin.x)), x1 = std::min(width, first(r.origin.x + r.size.width));
    const double y0 = std::max(0.0, first(r.origin.y)), y1 = std::min(height, first(r.origin.y + r.size.height));
    if (!(x1 > x0 && y1 > y0)) return TavRect::zero();
    return TavRect(x0, y0, x1 - x0, y1 - y0);
}

bool TavDabOperation::drawOnCPU(const TavRect& box)
{
    const auto& output = outputStorage();
    const auto& input1 = inputStorage1();
    const auto& input2 = inputStorage2();
    if (!output || (output->format() != kRGBA8 && output->format() != kRGBA16) || aInputPointsUsed() || aTexturePointsUsed() || forceProcessingWholeOutput())
        return false;
    if (outputRect() != TavRect(0, 0, output->width(), output->height()) || output->textureCoords() != TavRect(0, 0, 1, 1))
        return false;
    if (input1 && input1 != output && (input1->format() != output->format() || input1->size() != output->size())) return false;

    TavDabSwitches switches;
    fixSwitches(switches);
    const bool imageTip = drawCircleDiameter() < 0;
    if (!switches.isFixed(TavDabSwitch::Gradation, false) || !switches.isFixed(TavDabSwitch::Noise, false)) return false;
    if (!imageTip && (!switches.isFixed(TavDabSwitch::Round, true) || !switches.isFixed(TavDabSwitch::Tilt, false)))
        return false;
    // Without a tip raster the program samples the destination at the tip's coordinates instead.
    if (!input2) return false;
    StoredRowComposite composite = cpuStoredComposite(switches);
    if (!composite) return false;

    output->loadToVRAMForReadingAndWriting();
    if (input1 && input1 != output) input1->loadToVRAMForReadingAndWriting();
    CPUDab dab;
    if (imageTip) {
        // A filtered tip between texels is left to the program: the rasteriser's fixed-point
        // filter differs from exact arithmetic by more than an 8-bit step. Placed texel on pixel,
        // every filter reads the texel itself.
        const TavRect r = inputRect();
        const bool texelOnPixel = r.origin.x == std::floor(r.origin.x) && r.origin.y == std::floor(r.origin.y) &&
                                  r.size == input2->size();
        if ((filtering2() > 0 ? filtering2() : filtering()) != GL_NEAREST && !texelOnPixel) return false;
        input2->loadToVRAMForReadingAndWriting();
        auto image = imageTipOf(*input2);
        if (!image) return false;
        image->x = r.origin.x;
        image->y = r.origin.y;
        image->w = r.size.width;
        image->h = r.size.height;
        dab.tip = *image;
    } else {
        TavDabCoverage::RoundTip round;
        round.diameter = drawCircleDiameter();
        round.hardness = drawCircleHardness();
        round.edgeSoftness = drawCircleEdgeSoftness();
        round.centerX = float(drawCircleCenter().x);
        round.centerY = float(drawCircleCenter().y);
        round.originX = float(outputUntrimmedRect().origin.x);
        round.originY = float(outputUntrimmedRect().origin.y);
        dab.tip = round;
    }
    if (switches.isFixed(TavDabSwitch::HardEdges, true))
        dab.hardEdgesThreshold = imageTip ? (stampScaledDown() ? 0.01f : 0.5f) : 0.1f;

    const int x = int(box.origin.x), y = int(box.origin.y), w = int(box.size.width), h = int(box.size.height);
    uint8_t* const target = output->textureCopyInRAM(y, h);
    if (!target) return false;
    output->markNotPlain();
    if (w > 0 && h > 0) {
        TavDabRow::StoredBox& stored = dab.box;
        stored.y = y;
        stored.w = w;
        stored.h = h;
        stored.pixelBytes = output->format() == kRGBA16 ? 8 : 4;
        stored.destinationRowBytes = output->textureCopyBytesPerRow();
        stored.destination = target + size_t(y) * size_t(stored.destinationRowBytes) + size_t(x) * size_t(stored.pixelBytes);
        // The pixels under the dab: the target's own, or a separate input's box.
        stored.source = stored.destination;
        stored.sourceRowBytes = stored.destinationRowBytes;
        std::vector<uint8_t> inputBox;
        if (input1 && input1 != output) {
            stored.sourceRowBytes = w * stored.pixelBytes;
            inputBox.resize(size_t(stored.sourceRowBytes) * size_t(h));
            // The input may be a tile a kept dab draws into.
            drawKeptDabs();
            if (!input1->readBackBoxTo(x, y, w, h, inputBox.data(), stored.sourceRowBytes)) return false;
            stored.source = inputBox.data();
        }
        stored.padded = TavDabRow::paddedCount(w);
        stored.keepsUncovered = cpuCompositeKeepsUncoveredPixels();
        // In place, such a composite writes an uncovered pixel back as it was: a run may then end
        // on a whole block wherever the output's row has the pixels, and the composite skips its
        // narrower tail.
        stored.runLimit = stored.keepsUncovered && inputBox.empty() ? std::min(stored.padded, output->width() - x) : w;
        dab.x = x;
        dab.composite = std::move(composite);
        // Only dabs large enough to be shared out are kept: a run of smaller ones costs the cores
        // more in handing out than it saves. A dab reading a box of its own is drawn while the box
        // lives.
        if (m_defersCPUDabs && inputBox.empty() && w * h >= kFanOutPixels) {
            m_keptDabs.push_back(std::move(dab));
        } else {
            drawKeptDabs();
            drawCPUDabs({&dab, 1}, w * h >= kFanOutPixels ? std::min(h, TavParallel::workerCount()) : 1);
        }
        output->markTextureCopyChanged(x, y, w, h);
    }
    output->setHalfPacked(packOutput());
    return true;
}

void TavDabOperation::drawCPUDabRows(const CPUDab& dab, int first, int step)
{
    thread_local ThreadRowsScratch threadScratch;
    ThreadRowsScratch& scratch = threadScratch;
    TavDabCoverage& coverage = scratch.coverage;
    std::visit([&](const auto& tip) { coverage.setTip(tip); }, dab.tip);
    if (dab.hardEdgesThreshold) coverage.setHardEdgesThreshold(*dab.hardEdgesThreshold);
    coverage.setColumns(dab.x, dab.box.w);
    drawDabRows(scratch, DabRows{&coverage, &dab.composite, dab.box}, first, step);
}

void TavDabOperation::drawCPUDabs(std::span<const CPUDab> dabs, int workers)
{
    if (workers <= 1) {
        for (const CPUDab& dab : dabs) drawCPUDabRows(dab, 0, 1);
        return;
    }
    // Worker k takes the tiles' rows k, k + n, k + 2n, … of every dab, which spreads any dabs
    // evenly, where bands of rows would follow where the dabs lie.
    TavParallel::apply(size_t(workers), [&](size_t worker) {
        for (const CPUDab& dab : dabs) {
            // The dab's first row of this worker's, counted from the dab's top.
            const int firstRow = ((int(worker) - dab.box.y) % workers + workers) % workers;
            if (firstRow < dab.box.h) drawCPUDabRows(dab, firstRow, workers);
        }
    });
}

void TavDabOperation::setDefersCPUDabs(bool defers)
{
    if (!defers) drawKeptDabs();
    m_defersCPUDabs = defers;
}

void TavDabOperation::dropKeptDabs()
{
    m_keptDabs.clear();
    m_defersCPUDabs = false;
}

void TavDabOperation::drawKeptDabs()
{
    if (m_keptDabs.empty()) return;
    // Emptied first: a failure drawing them leaves none to draw again.
    std::vector<CPUDab> dabs;
    dabs.swap(m_keptDabs);
    int first = dabs.front().box.y, end = first;
    int64_t pixels = 0;
    for (const CPUDab& dab : dabs) {
        first = std::min(first, dab.box.y);
        end = std::max(end, dab.box.y + dab.box.h);
        pixels += int64_t(dab.box.w) * dab.box.h;
    }
    // Shared out only where the run's work outweighs waking the workers: on an eight-core
    // virtual machine, that made a run of 32 dabs of 32 px several times slower than one core,
    // and one of 32 dabs of 128 px about twice as fast.
    constexpr int kMinRowsPerWorker = 4;
    constexpr int kSharedPixels = 256 * 1024;
    drawCPUDabs(dabs, pixels >= kSharedPixels ? std::min(TavParallel::workerCount(), (end - first) / kMinRowsPerWorker) : 1);
    // The vector's memory serves the next run of dabs.
    dabs.clear();
    if (m_keptDabs.empty()) m_keptDabs.swap(dabs);
}
