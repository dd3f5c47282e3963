/*
 * Runs an area-limited distortion in two ways: as uniforms for a GPU pass, and as a
 * double-precision mapping that tells how much source a tile needs. At set-up the names of the
 * float uniforms are collected, and setUniforms() fills them from the parameters of the same
 * names. sourceRectFromRectInLevel() takes a snapshot of the parameters, then sends the tile's
 * border through undistorted(), which normalises a point by the half-axes, asks the member's
 * mapNormalised() and scales the answer back. A changed parameter therefore reaches undistorted()
 * only with the next source rect.
 */
#include "engine/filters/distort/TavEllipticDistortOperation.h"

#include "engine/gpu/TavOperationParameters.h"
#include "engine/gpu/TavShaderResource.h"
#include "engine/kernels/TavKernelParameters.h"

#include <algorithm>
#include <cmath>

namespace {
const QString kCenterUniform = QStringLiteral("center");
constexpr double kSourceMargin = 2;
}  // namespace

TavEllipticDistortOperation::TavEllipticDistortOperation(const char* prefix, const char* strengthName, bool doublesNegativeStrength)
    : m_prefix(prefix), m_strengthName(QLatin1String(strengthName)), m_doublesNegativeStrength(doublesNegativeStrength)
{
}

QString TavEllipticDistortOperation::areaParameterName(QLatin1StringView prefix, AreaPart part)
{
    switch (part) {
    case AreaPart::Center: return QString(prefix) + QLatin1String("Center");
    case AreaPart::Width: return QString(prefix) + QLatin1String("Width");
    case AreaPart::Height: break;
    }
    return QString(prefix) + QLatin1String("Height");
}

void TavEllipticDistortOperation::initWithUniformsAndShader(std::initializer_list<const char*> ownUniforms, const char* shaderFile)
{
    addTextureUniforms();
    addUniform(kCenterUniform);
    // Remembers the name too, so that setUniforms() needs no list of its own to keep in step with
    // this one.
    const auto addFloat = [this](const QString& name) {
        addUniform(name);
        m_floatUniforms.append(name);
    };
    for (const char* name : ownUniforms) addFloat(QLatin1String(name));
    addUniform(kProportional);
    addUniform(kInterpolation);
    for (const QString& name : {QString(kScale), areaParameterName(AreaPart::Width), areaParameterName(AreaPart::Height)}) addFloat(name);
    // GLSL needs names declared before their use, so the member's text goes ahead of the shared
    // main.
    setGPUProgramWithFragmentShader(TavShaderResource::text(shaderFile) + TavShaderResource::text("TavEllipticDistort.glsl"));
}

void TavEllipticDistortOperation::setUniforms()
{
    TavOperation2::setUniforms();
    setTextureUniforms();
    setUniformPointForName(TavOperationParameters::pointValue(*this, areaParameterName(AreaPart::Center)), kCenterUniform);
    for (const QString& name : {QString(kProportional), QString(kInterpolation)})
        setUniformIntForName(TavOperationParameters::boolValue(*this, name) ? 1 : 0, name);
    // Scale goes through its getter because a missing scale counts as 1; the fallback of 0 used
    // for the other floats would collapse the area.
    for (const QString& name : m_floatUniforms) setUniformFloatForName(name == kScale ? scale() : TavOperationParameters::floatValue(*this, name, 0.0f), name);
}

int TavEllipticDistortOperation::edgeMode() const { return TavKernelParameters::edgeMode(*this); }

bool TavEllipticDistortOperation::interpolation() const { return TavOperationParameters::boolValue(*this, kInterpolation); }

float TavEllipticDistortOperation::scale() const { return TavOperationParameters::floatValue(*this, kScale, 1.0f); }

int TavEllipticDistortOperation::boxWidth() const
{
    return int(std::trunc(TavOperationParameters::floatValue(*this, areaParameterName(AreaPart::Width), 0.0f)));
}

int TavEllipticDistortOperation::boxHeight() const
{
    return int(std::trunc(TavOperationParameters::floatValue(*this, areaParameterName(AreaPart::Height), 0.0f)));
}

TavRect TavEllipticDistortOperation::sourceRectFromRectInLevel(const TavRect& rect, int /*level*/) const
{
    // Filled as a local and published further down, so cacheOwnParameters() has to work on its
    // argument: cache() still returns the previous values while it runs.
    Cache cache;
    cache.center = TavOperationParameters::pointValue(*this, areaParameterName(AreaPart::Center));
    cache.proportional = TavOperationParameters::boolValue(*this, kProportional);
    cache.strength = TavOperationParameters::floatValue(*this, m_strengthName, 0.0f);
    // An amount of -0.5 is cached as -1, while 0.5 stays 0.5.
    if (m_doublesNegativeStrength && cache.strength < 0) cache.strength *= 2;
    cacheOwnParameters(cache);
    const double width = boxWidth(), height = boxHeight();
    const double half = double(scale()) * 0.5;
    // A 400 × 200 box at scale 1 gives half-axes (200, 100) when proportional, else (100, 100).
    cache.halfAxes = cache.proportional ? TavPoint(width * half, height * half) : TavPoint(std::min(width, height) * half, std::min(width, height) * half);
    // undistorted() divides by both half-axes, and a box narrower than one pixel truncates to 0.
    if (cache.halfAxes.x == 0) cache.halfAxes.x = kZeroHalfAxis;
    if (cache.halfAxes.y == 0) cache.halfAxes.y = kZeroHalfAxis;
    // Has to come before the loops below, since undistorted() reads m_cache and not the local.
    m_cache = cache;

    const int x0 = int(std::floor(rect.minX())), x1 = int(std::ceil(rect.maxX()));
    const int y0 = int(std::floor(rect.minY())), y1 = int(std::ceil(rect.maxY()));
    double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    const auto add = [&](TavPoint p) {
        const TavPoint q = undistorted(p);
        minX = std::min(minX, q.x);
        minY = std::min(minY, q.y);
        maxX = std::max(maxX, q.x);
        maxY = std::max(maxY, q.y);
    };
    // The corners are mapped by both loops, which leaves the bounds unchanged.
    for (int x = x0; x <= x1; ++x) {
        add(TavPoint(x, y0));
        add(TavPoint(x, y1));
    }
    for (int y = y0; y <= y1; ++y) {
        add(TavPoint(x0, y));
        add(TavPoint(x1, y));
    }
    // The size grows by twice the margin because the origin has already moved back by one. Mapped
    // x from 10.3 to 20.6 gives an origin of 8 and a width of 21 - 10 + 4 = 15, so the reach ends
    // at 23.
    const TavRect reach(std::floor(minX) - kSourceMargin, std::floor(minY) - kSourceMargin,
                        std::ceil(maxX) - std::floor(minX) + 2 * kSourceMargin, std::ceil(maxY) - std::floor(minY) + 2 * kSourceMargin);
    // Pixels outside the area show their own input pixel, so the tile itself has to be part of the
    // source.
    return reach.unionWith(rect);
}

TavRect TavEllipticDistortOperation::processingRectFromRectInLevel(const TavRect& rect, int level) const
{
    return sourceRectFromRectInLevel(rect, level);
}

TavPoint TavEllipticDistortOperation::undistorted(TavPoint p) const
{
    const Cache& c = m_cache;
    const TavPoint n((p.x - c.center.x) / c.halfAxes.x, (p.y - c.center.y) / c.halfAxes.y);
    TavPoint mapped;
    // The point is returned untouched rather than scaled there and back, which could round it off
    // its place.
    if (!mapNormalised(n, std::sqrt(n.x * n.x + n.y * n.y), mapped)) return p;
    return TavPoint(c.center.x + c.halfAxes.x * mapped.x, c.center.y + c.halfAxes.y * mapped.y);
}

TavPoint TavEllipticDistortOperation::turned(TavPoint n, double a)
{
    // The angle is in radians and the length of n is kept; with a = π/2, (1, 0) becomes (0, -1).
    const double c = std::cos(a), s = std::sin(a);
    return TavPoint(c * n.x + s * n.y, c * n.y - s * n.x);
}
