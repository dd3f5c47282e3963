/*
 * Bends content over a Bézier surface by cutting it into a grid of quads and drawing each with a
 * second operation. processGPU reads the parameters, rebuilds the grid if its inputs changed, and
 * draws the quads that touch the output tile. The grid is cached between passes, while the
 * storages holding the content are looked up anew. Depending on framebuffer reads, the quads land
 * in the output directly or in a bottom canvas that a third operation converts back.
 */
#include "engine/kernels/TavWarpOperation.h"

#include "engine/gpu/TavCopyAndDemultiplyOperation.h"
#include "engine/gpu/TavOperationParameters.h"
#include "engine/gpu/TavOperationRegistry.h"
#include "engine/kernels/TavWarpDrawOperation.h"
#include "engine/storage/TavMipmapBuffer.h"
#include "engine/storage/TavStorage2.h"
#include "platform/TavException.h"
#include "util/TavBezier.h"
#include "util/TavGeomUtilities.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {
const bool tavWarpOperationRegistered = TavOperationRegistry::registerOperation<TavWarpOperation>(QStringLiteral("TavWarpOperation"));

const QString kWarpBezierSurface = QStringLiteral("bezierSurface");
const QString kWarpFullContentBounds = QStringLiteral("fullContentBounds");
const QString kWarpInterpolation = QStringLiteral("interpolation");
const QString kWarpHighestQuality = QStringLiteral("highestQuality");

// Quads along each side of the grid, so a pass goes through 2500 quads, or 10000 at the highest
// quality.
constexpr int kWarpDensity = 50;
constexpr int kWarpHighestQualityDensity = 100;

double warpRoundHalfAway(double value) { return std::round(value); }

TavRect warpContentBoundsForLevel(const TavRect& bounds, int level)
{
    if (level <= 1) return bounds;
    const double s = std::ldexp(1.0, level - 1);
    // Sizes are kept at 1 or more, because a side of 1 pixel at level 3 would round from 0.25 to 0
    // and leave the grid without extent.
    return TavRect(warpRoundHalfAway(bounds.minX() / s), warpRoundHalfAway(bounds.minY() / s), std::max(warpRoundHalfAway(bounds.width() / s), 1.0),
                   std::max(warpRoundHalfAway(bounds.height() / s), 1.0));
}

TavBezierSurface warpSurfaceForLevel(const TavBezierSurface& surface, int level)
{
    // Works on a copy, so the caller's document-space surface stays as it is.
    TavBezierSurface scaled = surface;
    for (TavBezierCurve* curve : {&scaled.c0, &scaled.c1, &scaled.c2, &scaled.c3})
        for (TavPoint* point : {&curve->p0, &curve->p1, &curve->p2, &curve->p3}) *point = TavOperation2::pointForMipmapLevel(*point, level);
    return scaled;
}

// The parameter of grid line k of n over an extent of `size` pixels grown by one pixel on each
// side; 0 for an extent of no size.
double warpGridParameter(int k, int n, double size)
{
    return size == 0 ? 0 : ((double(k) / n) * (size + 2) - 1) / size;
}

// Negative for a quad that keeps the surface's warpOrientation (y grows downwards), positive for a
// mirrored one, 0 for a degenerate one: the shoelace sum over P00 → P10 → P11 → P01.
double warpOrientation(const TavOperation2::Corners& q)
{
    // Corners are stored row by row, so the last two are swapped to walk around the quad. The unit
    // square gives -2; taken in stored order the path would cross itself.
    const TavPoint path[4] = {q[0], q[1], q[3], q[2]};
    double sum = 0;
    for (int i = 0; i < 4; ++i) {
        const TavPoint& a = path[i];
        const TavPoint& b = path[(i + 1) % 4];
        sum += (b.x - a.x) * (b.y + a.y);
    }
    return sum;
}

}  // namespace

TavWarpOperation::~TavWarpOperation()
{
    // The bottom canvas belongs to this operation and not to the graph, so it is released here.
    if (m_drawBottomStorage) m_drawBottomStorage->cleanup();
}

void TavWarpOperation::init()
{
    // Both helpers live as long as the warp and are reused by every pass; processGPU relies on
    // them being there.
    m_drawOperation = createOperation<TavWarpDrawOperation>();
    m_drawOperation->setName(QStringLiteral("Warp Draw Operation"));
    m_demultiplyOperation = createOperation<TavCopyAndDemultiplyOperation>();
    m_demultiplyOperation->setName(QStringLiteral("Warp Demultiply Operation"));
    addTextureUniforms();
    addUniform(kWarpInterpolation);
    // Only makes the warp count as a GPU operation; processGPU draws with the draw operation.
    setGPUProgramWithFragmentShader(QStringLiteral(
        "varying vec2 textureCoordinate; uniform sampler2D inputImageTexture; void main() { vec4 p = "
        "texture2D(inputImageTexture, textureCoordinate); gl_FragColor = vec4(1.0, p.gba); }"));
    // The warp draws even where its own tile of input 1 is empty.
    setDontProcessPlainSingleInput1(false);
}

void TavWarpOperation::cleanSurfaceQuads()
{
    m_inputRects.clear();
    m_outputQuads.clear();
    // A count of 0 also marks the cache as empty, so the next prepareQuadsIfNecessaryForLevel
    // builds the grid whatever its other keys say.
    m_quadsCount = 0;
}

TavRect TavWarpOperation::destRectFromRect(const TavRect&) const
{
    // The changed rect plays no part: moving content through the surface can touch any of its
    // area, so the whole control point bounds count as changed.
    return TavBezierSurfaceControlBounds(parameters().value(kWarpBezierSurface).value<TavBezierSurface>()).integral();
}

int TavWarpOperation::densityForLevel(int) const
{
    // The density is the same at every level; fullOverlappedInputForLevel depends on this when it
    // asks for level 1.
    return TavOperationParameters::boolValue(*this, kWarpHighestQuality) ? kWarpHighestQualityDensity : kWarpDensity;
}

int TavWarpOperation::fullOverlappedInputForLevel(int level) const
{
    const TavRect bounds = parameters().value(kWarpFullContentBounds).value<TavRect>();
    const double side = std::max(bounds.width(), bounds.height());
    // The margin covers the pixel added on each side of the grid and shrinks with the level: 2 at
    // level 1, 1 at level 2 and 0 from level 3. A side of 1000 at density 50 gives 20 + 2 = 22 at
    // level 1.
    const int margin = int(std::trunc(2.0 / std::ldexp(1.0, std::max(level, 1) - 1)));
    return int(std::ceil(side / densityForLevel(1))) + margin;
}

void TavWarpOperation::updateValuesFromParametersForLevel(int level)
{
    const QVariantMap& p = parameters();
    m_contentBounds = p.value(kWarpFullContentBounds).value<TavRect>();
    // The grid is built from the level versions of bounds and surface, so this method has to run
    // before prepareQuadsIfNecessaryForLevel in each pass.
    m_contentBoundsForCurrentLevel = warpContentBoundsForLevel(m_contentBounds, level);
    m_bezierSurface = p.value(kWarpBezierSurface).value<TavBezierSurface>();
    m_bezierSurfaceForCurrentLevel = warpSurfaceForLevel(m_bezierSurface, level);
    m_interpolation = p.value(kWarpInterpolation).toLongLong();
}

std::shared_ptr<TavStorage2> TavWarpOperation::inputStorageContaining(const TavRect& source, std::shared_ptr<TavStorage2>& lastFound) const
{
    // Slightly inside, so a quad on a storage's edge belongs to it; never more than a quarter of
    // the quad, which on small content at the highest density is a fraction of a pixel.
    const TavRect inner = source.insetBy(std::min(0.1, source.width() / 4), std::min(0.1, source.height() / 4));
    // Neighbouring quads often share a storage, so the last hit is tried before the list is
    // searched.
    if (lastFound && lastFound->rectInPixels().containsRect(inner)) return lastFound;
    for (const auto& candidate : fullSizeStorages()) {
        if (candidate && candidate->rectInPixels().containsRect(inner)) {
            lastFound = candidate;
            return candidate;
        }
    }
    // A quad that no single storage contains gets no source, and drawQuadsInto leaves it out.
    return nullptr;
}

void TavWarpOperation::prepareQuadsIfNecessaryForLevel(int level, int density)
{
    const TavRect& rect = m_contentBoundsForCurrentLevel;
    const TavBezierSurface& surface = m_bezierSurfaceForCurrentLevel;
    // The grid is reused only if level, density, surface and bounds all match those it was built
    // from. The keys are stored before the build, and a new input to the quads needs a key here
    // too.
    if (m_quadsCount > 0 && level == m_quadsLevel && density == m_quadsDensity && TavBezierSurfaceEqualToSurface(surface, m_quadsBezierSurface)
        && rect == m_quadsContentBounds)
        return;
    m_quadsLevel = level;
    m_quadsDensity = density;
    m_quadsBezierSurface = surface;
    m_quadsContentBounds = rect;
    cleanSurfaceQuads();
    ++m_gridBuildCount;

    const int n = density;
    m_quadsCount = n * n;
    m_inputRects.resize(size_t(m_quadsCount));
    m_outputQuads.resize(size_t(m_quadsCount));
    const double x = rect.minX(), y = rect.minY(), w = rect.width(), h = rect.height();
    // Quads that keep their orientation fill the list from the front, mirrored and degenerate ones
    // from the back. As drawing follows the list, folded-over parts come after the others and lie
    // on top, in reverse grid order.
    size_t front = 0;
    size_t back = size_t(m_quadsCount) - 1;
    for (int i = 0; i < n; ++i) {
        const double vTop = warpGridParameter(i, n, h);
        const double vBottom = warpGridParameter(i + 1, n, h);
        for (int j = 0; j < n; ++j) {
            const double uLeft = warpGridParameter(j, n, w);
            const double uRight = warpGridParameter(j + 1, n, w);
            const Corners quad{TavBezierSurfacePointAtUV(uLeft, vTop, surface), TavBezierSurfacePointAtUV(uRight, vTop, surface),
                               TavBezierSurfacePointAtUV(uLeft, vBottom, surface), TavBezierSurfacePointAtUV(uRight, vBottom, surface)};
            const size_t slot = warpOrientation(quad) < 0 ? front++ : back--;
            m_outputQuads[slot] = quad;
            // The source rect comes from the same parameters as the corners, so both stay in step:
            // the first column starts at x - 1, one pixel left of the content.
            m_inputRects[slot] = TavRect(x + uLeft * w, y + vTop * h, (uRight - uLeft) * w, (vBottom - vTop) * h);
        }
    }
}

std::shared_ptr<TavStorage2> TavWarpOperation::drawBottomStorage(const TavStorage2& like)
{
    // The canvas is kept between passes and replaced when the output's size or format differs; the
    // old one is released first.
    if (m_drawBottomStorage && m_drawBottomStorageSize == like.size() && m_drawBottomStorageFormat == like.format()) return m_drawBottomStorage;
    if (m_drawBottomStorage) m_drawBottomStorage->cleanup();
    m_drawBottomStorageSize = like.size();
    m_drawBottomStorageFormat = like.format();
    m_drawBottomStorage = TavStorage2::createWithSizeColorFormat(m_drawBottomStorageSize, TavColor::clear(), m_drawBottomStorageFormat);
    m_drawBottomStorage->setName(QStringLiteral("Warp Draw Bottom"));
    m_drawBottomStorage->setLevel(1);
    m_drawBottomStorage->setTextureCoords(TavRect(0, 0, 1, 1));
    return m_drawBottomStorage;
}

void TavWarpOperation::processGPU()
{
    const int level = mipmapLevelOfInputStorage();
    const int density = densityForLevel(level);
    // The order matters: the grid is built from the members that this call fills.
    updateValuesFromParametersForLevel(level);
    prepareQuadsIfNecessaryForLevel(level, density);

    const std::shared_ptr<TavStorage2> output = outputStorage();
    if (!output) throw TavException("No output storage", (name() + QStringLiteral(": a GPU pass needs an output")).toStdString());
    TavOperation2& draw = *m_drawOperation;
    draw.setParameterForName(qlonglong(m_interpolation), kWarpInterpolation);
    // Texels are fetched unmixed, since the draw shader does its own interpolation.
    draw.setFiltering(GL_NEAREST);
    // With framebuffer reads the shader composites over the output itself; otherwise GL blending
    // collects premultiplied colour in the bottom canvas, which is then turned back.
    const bool readsFramebuffer = draw.readsFramebuffer();
    // This has to be set before the quads are drawn, because the draw operation derives its
    // alphaBlending uniform from it in each process call.
    draw.setGlBlending(!readsFramebuffer);
    const std::shared_ptr<TavStorage2> target = readsFramebuffer ? output : drawBottomStorage(*output);
    drawQuadsInto(*output, target);
    if (!readsFramebuffer) {
        TavOperation2& demultiply = *m_demultiplyOperation;
        const TavRect whole(0, 0, output->width(), output->height());
        demultiply.setInputStorage1(target);
        demultiply.setOutputStorage(output);
        demultiply.setInputRect(whole);
        demultiply.setOutputRect(whole);
        demultiply.process();
        // Both storages are let go after the pass, so the helper does not hold on to the output
        // between passes.
        demultiply.setInputStorage1(nullptr);
        demultiply.setOutputStorage(nullptr);
    }
}

void TavWarpOperation::drawQuadsInto(TavStorage2& output, const std::shared_ptr<TavStorage2>& target)
{
    TavOperation2& draw = *m_drawOperation;
    // Outputs of the graph's scratch pool carry their place in document space only.
    const TavRect outputPixels = output.untrimmedRectInPixels().isNull()
                                     ? TavMipmapBuffer::rectInPixelsForRectInLevel(output.untrimmedRectInDocumentSpace(), output.level())
                                     : output.untrimmedRectInPixels();
    const TavPoint origin = outputPixels.origin;
    const TavRect whole(0, 0, output.width(), output.height());
    draw.setOutputUntrimmedRect(TavRect(TavPoint(), output.untrimmedRectInDocumentSpace().size));
    draw.setInputRect(whole);
    draw.setOutputRect(whole);
    draw.setATexturePointsUsed(true);
    draw.setAInputPointsUsed(true);
    draw.setInputStorage1(nullptr);
    draw.setOutputStorage(target);
    // The quads are laid over what the target holds, and a reused canvas still holds the previous
    // pass, so it must be emptied first.
    target->clear();
    // The grid outlives a pass, the graph's input storages do not: sources are found anew each pass.
    std::shared_ptr<TavStorage2> current;
    std::shared_ptr<TavStorage2> lastFound;
    for (size_t k = 0; k < size_t(m_quadsCount); ++k) {
        const Corners& quad = m_outputQuads[k];
        // The grid covers the whole content but the output may be one tile of it, so quads whose
        // bounds miss the tile are skipped before the source search.
        if (!TavQuadBoundingRect(TavQuad{quad[0], quad[1], quad[2], quad[3]}).intersects(outputPixels)) continue;
        const std::shared_ptr<TavStorage2> source = inputStorageContaining(m_inputRects[k], lastFound);
        if (!source) continue;
        // Input and auxiliary size change together, since the size supplies the shader's
        // inputWidth and inputHeight for this very source.
        if (source != current) {
            current = source;
            draw.setInputStorage2(source);
            draw.setAuxSize(source->size());
        }
        Corners points;
        // Corners move from level pixels to the output's own: with an origin of (256, 0), x 300
        // becomes 44.
        for (size_t c = 0; c < 4; ++c) points[c] = TavPoint(quad[c].x - origin.x, quad[c].y - origin.y);
        draw.setAInputPoints(points);
        const TavRect& r = m_inputRects[k];
        const TavRect s = source->untrimmedRectInPixels();
        // Texture points are shares of the source's untrimmed rect: for a source from 256 to 512,
        // a quad from 300 to 320 runs from 44 / 256 = 0.171875 to 64 / 256 = 0.25.
        const double s0 = (r.minX() - s.minX()) / s.width(), t0 = (r.minY() - s.minY()) / s.height();
        const double s1 = (r.maxX() - s.minX()) / s.width(), t1 = (r.maxY() - s.minY()) / s.height();
        // The points follow the corner order of the quad, top pair before bottom pair; another
        // order would twist the picture inside it.
        draw.setATexturePoints({TavPoint(s0, t0), TavPoint(s1, t0), TavPoint(s0, t1), TavPoint(s1, t1)});
        draw.process();
    }
    // The pass keeps no storage of the graph alive.
    draw.setInputStorage2(nullptr);
    draw.setOutputStorage(nullptr);
}
