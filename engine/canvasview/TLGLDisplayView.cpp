/*
 * Paints the canvas tiles and the overlays above them into the framebuffer of a QOpenGLWidget. A
 * frame runs prepareToDisplay, draw, display: the first loads tiles and reads corner pixels in the
 * engine's context, then switches to the widget's; the last switches back and asks Qt to show the
 * result. m_inFrame marks the time between, outside which clear, draw and display do nothing. If
 * only a document area changed and the previous frame still stands, a scissor limits the work to
 * that area. paintGL serves Qt's own requests by drawing the last tiles again. Tile shader
 * variants are compiled on first use and kept.
 */
#include "engine/canvasview/TLGLDisplayView.h"

#include "engine/canvasview/TLColorProfileLookup.h"
#include "engine/canvas/TavCanvas.h"
#include "engine/gpu/TavDocumentControllerInterface.h"
#include "engine/gpu/TavGLFunctions.h"
#include "engine/gpu/TavGPUContext.h"
#include "engine/gpu/TavProcessingManager.h"
#include "engine/image/TavImage3.h"
#include "engine/image/TavImageActiveTool.h"
#include "engine/image/TavImageGuides.h"
#include "engine/image/helpers/TavImageHelpers.h"
#include "engine/image/renders/TavImageRenders.h"
#include "engine/presets/TavPresetItem.h"
#include "engine/properties/TavProperties.h"
#include "engine/storage/TavStorage2.h"
#include "platform/TavClock.h"

#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <span>
#include <unordered_map>

namespace {

constexpr double kInitDelay = 0.2;
constexpr float kBackgroundGrey = 0.1f;
constexpr GLuint kPositionAttribute = 0;
constexpr GLuint kTextureCoordinateAttribute = 1;
// Marks a diagonal neighbour that does not exist. Colour components are not negative, so the tile
// shader can tell it from a real pixel by testing red against -0.5, and needs no further uniform
// for it.
constexpr float kAbsentCorner = -1.0f;

// Passes positions through unchanged, so callers hand over clip coordinates. It serves both the
// tile programs and the composite of the perspective grid.
const char* const kDisplayVertexShader = R"(#version 120
attribute vec4 position;
attribute vec4 inputTextureCoordinate;
varying vec2 textureCoordinate;
void main()
{
    gl_Position = position;
    textureCoordinate = inputTextureCoordinate.xy;
}
)";

// Tiles are straight-alpha colours. Across a tile border the four samples of the bilinear mix
// come from the neighbour tiles (the diagonal ones as single corner pixels), so the seams between
// tiles vanish without a pass of their own. The interpolation, where its samples come from and
// the colour look-up are switched per program (APPLY_INTERPOLATION, SAMPLES_ACROSS_BORDERS,
// APPLY_COLOR_PROFILE): the software rasteriser pays for every branch a uniform or a sample
// position would choose between, so each fragment pays only for what it shows. Only the ring of
// fragments within a texel of a tile's edge needs the neighbours; the tile's inside is drawn by
// the program that reads the tile alone, and it reads the same texels.
const char* const kDisplayFragmentShader = R"(
varying vec2 textureCoordinate;
uniform sampler2D inputImageTexture;
uniform sampler2D surroundingImageTextureTop;
uniform sampler2D surroundingImageTextureLeft;
uniform sampler2D surroundingImageTextureRight;
uniform sampler2D surroundingImageTextureBottom;
uniform int surroundingTopAvailable;
uniform int surroundingLeftAvailable;
uniform int surroundingBottomAvailable;
uniform int surroundingRightAvailable;
uniform vec4 surroundingPixelTopLeft;
uniform vec4 surroundingPixelTopRight;
uniform vec4 surroundingPixelBottomLeft;
uniform vec4 surroundingPixelBottomRight;
uniform vec2 textureLocation;
uniform int textureWidth;
uniform int textureHeight;
uniform sampler2D colorProfileLookupTexture;
uniform float viewHeight;
uniform float topSpacing;
uniform float leftSpacing;
uniform float checkerSize;

const vec4 color1 = vec4(0.9, 0.9, 0.9, 1.0);
const vec4 color2 = vec4(0.8, 0.8, 0.8, 1.0);

#if SAMPLES_ACROSS_BORDERS
// A tap of the bilinear mix at a point inside the tile. The mix's texel centres lie within a
// texel of the point, so its first column can leave the tile on the left only and its second on
// the right only, its first row at the top only and its second at the bottom only. A tap reads
// the tile and the neighbours on its own sides: the program holds twelve texture reads where taps
// that could leave on any side would hold twenty-four, which the driver's compiler pays for.
vec4 texel(vec2 c, bool right, bool bottom)
{
    vec4 own = texture2D(inputImageTexture, c);
    bool outX = right ? c.x > 1.0 : c.x < 0.0;
    bool outY = bottom ? c.y > 1.0 : c.y < 0.0;
    bool acrossX = (right ? surroundingRightAvailable : surroundingLeftAvailable) == 1;
    bool acrossY = (bottom ? surroundingBottomAvailable : surroundingTopAvailable) == 1;
    vec4 result = own;
    if (c.x > 0.0 && c.x < 1.0 && c.y > 0.0 && c.y < 1.0)
        result = own;
    else if (outX && c.y >= 0.0 && c.y < 1.0 && acrossX)
        result = right ? texture2D(surroundingImageTextureRight, vec2(c.x - 1.0, c.y))
                       : texture2D(surroundingImageTextureLeft, vec2(1.0 + c.x, c.y));
    else if (outY && c.x >= 0.0 && c.x < 1.0 && acrossY)
        result = bottom ? texture2D(surroundingImageTextureBottom, vec2(c.x, c.y - 1.0))
                        : texture2D(surroundingImageTextureTop, vec2(c.x, 1.0 + c.y));
    // The top-left corner is taken only away from the picture's first row and column.
    else if (outX && outY && (right || bottom || (textureLocation.x >= 1.0 && textureLocation.y >= 1.0)))
        result = right ? (bottom ? surroundingPixelBottomRight : surroundingPixelTopRight)
                       : (bottom ? surroundingPixelBottomLeft : surroundingPixelTopLeft);
    // An absent diagonal neighbour: the tile's own edge.
    return result.r < -0.5 ? own : result;
}
#else
vec4 texel(vec2 c, bool right, bool bottom) { return texture2D(inputImageTexture, c); }
#endif

vec4 interpolatedPixel(vec2 c)
{
    vec2 size = vec2(float(textureWidth), float(textureHeight));
    vec2 p = c * size - 0.5;
    vec2 p0 = floor(p);
    vec2 p1 = p0 + 1.0;
    vec4 s1 = texel(vec2((p0.x + 0.5) / size.x, (p0.y + 0.5) / size.y), false, false);
    vec4 s2 = texel(vec2((p1.x + 0.5) / size.x, (p0.y + 0.5) / size.y), true, false);
    vec4 s3 = texel(vec2((p0.x + 0.5) / size.x, (p1.y + 0.5) / size.y), false, true);
    vec4 s4 = texel(vec2((p1.x + 0.5) / size.x, (p1.y + 0.5) / size.y), true, true);
    vec2 d = p - p0;
    float a = (1.0 - d.y) * (s1.a + d.x * (s2.a - s1.a)) + d.y * (s3.a + d.x * (s4.a - s3.a));
    if (a <= 0.0) return vec4(0.0);
    vec3 c1 = s1.rgb * s1.a;
    vec3 c2 = s2.rgb * s2.a;
    vec3 c3 = s3.rgb * s3.a;
    vec3 c4 = s4.rgb * s4.a;
    vec3 rgb = (1.0 - d.y) * (c1 + d.x * (c2 - c1)) + d.y * (c3 + d.x * (c4 - c3));
    return vec4(rgb / a, a);
}

vec2 lookupPosition(float blueLevel, vec2 redGreen)
{
    float row = floor(blueLevel / 8.0);
    vec2 square = vec2(blueLevel - 8.0 * row, row);
    return square * 0.125 + 0.5 / 512.0 + (0.125 - 1.0 / 512.0) * redGreen;
}

vec3 colorProfileFilter(vec3 c)
{
    float blue = c.b * 63.0;
    vec3 low = texture2D(colorProfileLookupTexture, lookupPosition(floor(blue), c.rg)).rgb;
    vec3 high = texture2D(colorProfileLookupTexture, lookupPosition(ceil(blue), c.rg)).rgb;
    return mix(low, high, fract(blue));
}

void main()
{
#if APPLY_INTERPOLATION
    vec4 colour = interpolatedPixel(textureCoordinate);
#else
    vec4 colour = texture2D(inputImageTexture, textureCoordinate);
#endif
#if APPLY_COLOR_PROFILE
    colour.rgb = colorProfileFilter(colour.rgb);
#endif
    float parity = floor((gl_FragCoord.x - leftSpacing) / checkerSize)
                 + floor((viewHeight - (gl_FragCoord.y + topSpacing)) / checkerSize);
    vec4 checker = mod(parity, 2.0) < 0.5 ? color1 : color2;
    // The view is opaque: what lies under a transparent picture is the checkerboard.
    gl_FragColor = vec4(mix(checker.rgb, colour.rgb, colour.a), 1.0);
}
)";

// Points and outlines in one flat colour: the marching ants and the picture's border.
const char* const kFlatColorVertexShader = R"(#version 120
attribute vec4 position;
uniform float pointSize;
void main() {
    gl_PointSize = pointSize;
    gl_Position = position;
}
)";

// Takes no alpha: what is drawn with it replaces the pixels beneath, and callers need no blending.
const char* const kFlatColorFragmentShader = R"(#version 120
uniform vec3 inputColor;
void main() { gl_FragColor = vec4(inputColor, 1.0); }
)";

// One line of the perspective grid, drawn off screen: full alpha within (thickness + 1) / 2 - 1
// pixels of the line, then a one-pixel fall-off.
const char* const kPerspectiveLineFragmentShader = R"(#version 120
uniform float lineA;
uniform float lineB;
uniform float lineC;
uniform vec3 inputColor;
uniform float lineThickness;
uniform float alpha;
void main() {
    vec2 f = gl_FragCoord.xy;
    float dist = abs(lineA * f.x + lineB * f.y + lineC) / sqrt(lineA * lineA + lineB * lineB);
    float r = (lineThickness + 1.0) * 0.5;
    float a = dist < r - 1.0 ? alpha : alpha * (r - dist);
    gl_FragColor = vec4(inputColor, clamp(a, 0.0, 1.0));
}
)";

// The cached perspective grid over the view, fading to a tenth of its opacity at the horizon,
// with the horizon line itself inside its segment's box. The texture holds colours multiplied by
// their alpha; where only the horizon lies (no grid, alpha 0) it takes the colour of the first
// vanishing point.
const char* const kPerspectiveCompositeFragmentShader = R"(#version 120
varying vec2 textureCoordinate;
uniform sampler2D inputImageTexture;
uniform float horizonLineA;
uniform float horizonLineB;
uniform float horizonLineC;
uniform float horizonMaxDist;
uniform float horizonOpacity;
uniform float horizonXMin;
uniform float horizonXMax;
uniform float horizonYMin;
uniform float horizonYMax;
uniform vec3 horizonColor;
void main() {
    vec4 pixel = texture2D(inputImageTexture, textureCoordinate);
    float g = pixel.a;
    vec2 f = gl_FragCoord.xy;
    float norm = sqrt(horizonLineA * horizonLineA + horizonLineB * horizonLineB);
    float dist = norm > 0.0 ? abs(horizonLineA * f.x + horizonLineB * f.y + horizonLineC) / norm : 1.0e9;
    vec3 rgb = g > 0.0 ? pixel.rgb / g : horizonColor;
    float reach = horizonMaxDist > 0.0 ? dist / horizonMaxDist : 1.0;
    float fade = min(mix(0.1, 1.0, reach) * (1.0 + horizonOpacity * 4.0), 1.0);
    float horizon = 0.0;
    if (horizonXMax > 0.0 && f.x > horizonXMin && f.x < horizonXMax && f.y > horizonYMin && f.y < horizonYMax)
        horizon = dist < 1.0 ? 1.0 : 2.0 - dist;
    gl_FragColor = vec4(rgb, clamp(max(horizon, g * fade), 0.0, 1.0));
}
)";

constexpr TavColor kPixelGridColor(0.8, 0.8, 0.8, 1);
constexpr TavColor kSelectedGuideColor(1, 1, 0, 1);
constexpr TavColor kDynamicGuideColor(1, 0, 1, 1);
constexpr TavColor kSmoothingRopeColor(0.7, 0.7, 0.7, 1);
constexpr float kLighterLineAlpha = 0.7f;

// The colour of a helper colour item, black when there is none.
TavColor helperColor(const std::shared_ptr<TavPropertyObject>& item)
{
    // The cast gives null both for a null item and for an item of another type, so both end in
    // black.
    const auto preset = std::dynamic_pointer_cast<TavPresetItem>(item);
    if (!preset) return TavColor(0, 0, 0, 1);
    const TavProperties& properties = *preset->properties();
    return TavColor(properties.floatForKey(QStringLiteral("red")), properties.floatForKey(QStringLiteral("green")),
                    properties.floatForKey(QStringLiteral("blue")), 1);
}

// Colours over a premultiplied target: colour by source alpha, alpha added over.
void enableOverlayBlending(QOpenGLExtraFunctions& gl)
{
    gl.glEnable(GL_BLEND);
    // Over a cleared target, a line of alpha 0.7 leaves its colour times 0.7 and an alpha of 0.7;
    // a second such line on top brings the alpha to 0.7 + 0.3 * 0.7 = 0.91. The colours thus end
    // up multiplied by their alpha, which is why the composite shader divides by it. With the same
    // factors for alpha as for colour, the first line would store 0.49 instead.
    gl.glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl.glBlendEquation(GL_FUNC_ADD);
}

// The neighbour offsets of the samplers on units 2 (top), 3 (left), 4 (right), 5 (bottom).
struct SurroundingSlot {
    // Offsets in tiles, not pixels; rows count downward, so the tile above has dy -1.
    int dx, dy;
    const char* sampler;
    const char* available;
};
// The order is part of the meaning: entry i is sampled from texture unit i + 2, and
// coordinatesForTileIndex reaches the same entry as i + 1.
constexpr SurroundingSlot kSurroundingSlots[] = {
    {0, -1, "surroundingImageTextureTop", "surroundingTopAvailable"},
    {-1, 0, "surroundingImageTextureLeft", "surroundingLeftAvailable"},
    {1, 0, "surroundingImageTextureRight", "surroundingRightAvailable"},
    {0, 1, "surroundingImageTextureBottom", "surroundingBottomAvailable"},
};

// The diagonal neighbours and the corner of each that touches the tile (Part numbering of
// pixelAtCorner: 1 top-left, 2 top-right, 3 bottom-left, 4 bottom-right).
struct DiagonalSlot {
    // The corner is counted in the neighbour, not in the tile being drawn: the tile to the top
    // left touches it with its bottom-right pixel, hence 4 in the first entry.
    int dx, dy, corner;
    const char* uniform;
};
// readCornerPixels stores its pixels in this order and the uniforms are set from it by the same
// index, so reordering the entries is harmless while changing only one of the loops is not.
constexpr DiagonalSlot kDiagonalSlots[] = {
    {-1, -1, 4, "surroundingPixelTopLeft"},
    {1, -1, 3, "surroundingPixelTopRight"},
    {-1, 1, 2, "surroundingPixelBottomLeft"},
    {1, 1, 1, "surroundingPixelBottomRight"},
};

// Where a tile sits: its level and its column and row in that level's grid.
struct TilePlace {
    int level, column, row;
    // The hash map needs equality to tell apart places whose hashes coincide.
    friend bool operator==(const TilePlace&, const TilePlace&) = default;
};

struct TilePlaceHash {
    size_t operator()(const TilePlace& p) const
    {
        // The casts through 32 bits matter for negative values: the neighbour left of column 0 has
        // column -1, whose sign bits would otherwise spread over the other fields. Column 1, row
        // 2, level 3 packs to 2^32 + 32 + 3. Large rows can overlap the column's bits, which costs
        // only a collision, as equality decides in the end.
        const uint64_t packed = (uint64_t(uint32_t(p.column)) << 32) ^ (uint64_t(uint32_t(p.row)) << 4) ^ uint64_t(uint32_t(p.level));
        return std::hash<uint64_t>()(packed);
    }
};

TilePlace placeOf(const TavStorage2& tile, int dx, int dy)
{
    const TavPoint at = tile.location();
    // Locations are floating-point numbers; rounding gives whole keys, so that a neighbour's place
    // compares equal. The level is kept, so tiles of different levels are never neighbours.
    return {tile.level(), int(std::lround(at.x)) + dx, int(std::lround(at.y)) + dy};
}

std::shared_ptr<TavCanvas> activeCanvas() { return TavDocumentControllerInterface::currentActiveCanvas(); }

double canvasScale()
{
    const auto canvas = activeCanvas();
    return canvas ? canvas->scaleFactor() : 1.0;
}

std::unique_ptr<QOpenGLShaderProgram> linkedProgram(const char* vertex, const QByteArray& fragment, bool withTextureCoordinate)
{
    auto program = std::make_unique<QOpenGLShaderProgram>();
    if (!program->addShaderFromSourceCode(QOpenGLShader::Vertex, vertex)
        || !program->addShaderFromSourceCode(QOpenGLShader::Fragment, fragment))
        return nullptr;
    // Attribute locations take effect at link time, so they are bound before it. The drawing code
    // relies on the fixed numbers and does not ask the program for them.
    program->bindAttributeLocation("position", kPositionAttribute);
    if (withTextureCoordinate) program->bindAttributeLocation("inputTextureCoordinate", kTextureCoordinateAttribute);
    // A program that fails to link is dropped; the view goes on without it.
    if (!program->link()) return nullptr;
    return program;
}

}  // namespace

QSurfaceFormat TLGLDisplayView::displayFormat()
{
    QSurfaceFormat format;
    // The shaders are written for GLSL 1.20, and vertex data is passed straight from client memory
    // without buffer objects, which a core profile would refuse.
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setVersion(2, 1);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setDepthBufferSize(24);
    // An interval of 0 asks for swaps that do not wait for the screen's refresh.
    format.setSwapInterval(0);
    return format;
}

TLGLDisplayView::TLGLDisplayView(QWidget* parent)
    : QOpenGLWidget(parent), m_colorProfileLookup(std::make_unique<TLColorProfileLookup>())
{
    setFormat(displayFormat());
    // With partial updates Qt keeps the framebuffer's content from one paint to the next. Partial
    // frames depend on it: they draw the damaged area only and leave the rest as it was.
    setUpdateBehavior(QOpenGLWidget::PartialUpdate);
    // Mouse events pass through to the widget beneath, so this view only shows.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    if (const auto canvas = activeCanvas()) canvas->setCanvasView(this);
    // The callback holds a bare pointer to this view, which is why the destructor invalidates a
    // timer that is still pending.
    m_initTimer = TavTimerService::shared().scheduleTimer(kInitDelay, false, [this] { initTimerAction(); });
}

TLGLDisplayView::~TLGLDisplayView()
{
    if (m_initTimer) m_initTimer->invalidate();
    // The look-up storage lives in the engine context; the programs in the widget's.
    TavGPUContext::useContext();
    m_colorProfileLookup.reset();
    // Without a valid context there is nothing to make current, and initializeGL has created no GL
    // objects to delete.
    if (isValid()) {
        makeCurrent();
        m_displayProgram = nullptr;
        for (auto& program : m_displayPrograms) program.reset();
        m_marchingAntsProgram.reset();
        m_perspectiveGridProgram.reset();
        m_perspectiveLineGridProgram.reset();
        destroyPerspectiveTexture();
        doneCurrent();
    }
    restoreEngineContext();
}

bool TLGLDisplayView::isInterpolationDisabledForZoomAngle(double mipmapZoom, double angle)
{
    // At a zoom of 1 without rotation a texel falls on one pixel, so mixing would gain nothing;
    // above 3 the picture's pixels are shown as hard squares. A zoom of exactly 3 still
    // interpolates, and so does a zoom of 1 at any angle other than 0.
    return (angle == 0 && mipmapZoom == 1) || mipmapZoom > 3;
}

bool TLGLDisplayView::isInterpolationDisabled() const
{
    const auto canvas = activeCanvas();
    const auto image = TavDocumentControllerInterface::currentActiveImage();
    if (!canvas || !image) return false;
    // Each level halves the picture, so its texels appear larger by the same factor: a canvas zoom
    // of 0.5 on level 2 gives 0.5 * 2 = 1, and unrotated level 2 tiles are then drawn without
    // mixing. The product is narrowed to float before it is compared with 1.
    const double mipmapZoom = double(canvas->canvasZoom()) * std::exp2(image->mipmapLevel() - 1);
    return isInterpolationDisabledForZoomAngle(float(mipmapZoom), canvas->canvasAngle());
}

// --- Set-up and size ----------------------------------------------------------------------------

void TLGLDisplayView::initializeGL()
{
    // The function table belongs to the context, so it is fetched again here and the other methods
    // use it only while this context is current.
    m_gl = context()->extraFunctions();
    // A new context: programs and framebuffer are made anew.
    m_displayProgram = nullptr;
    for (auto& program : m_displayPrograms) program.reset();
    // Failures are forgotten with the old context, so each variant gets one new attempt.
    m_displayProgramFailed = {};
    m_framebufferHoldsLastFrame = false;
    m_marchingAntsProgram = linkedProgram(kFlatColorVertexShader, kFlatColorFragmentShader, false);
    m_perspectiveGridProgram = linkedProgram(kDisplayVertexShader, kPerspectiveCompositeFragmentShader, true);
    m_perspectiveLineGridProgram = linkedProgram(kFlatColorVertexShader, kPerspectiveLineFragmentShader, false);
    // The names of the old context went with it.
    m_perspectiveFramebuffer = 0;
    m_perspectiveTexture = 0;
    m_perspectiveTextureSize = QSize();
    // The marching ants are GL points of a size the program sets.
    m_gl->glEnable(GL_VERTEX_PROGRAM_POINT_SIZE);
}

QOpenGLShaderProgram* TLGLDisplayView::displayProgramFor(TileSampling sampling, bool colorProfile)
{
    // The sampling mode picks a pair of slots and the look-up one slot of that pair, so switching
    // the colour table on or off changes to a neighbouring program without compiling the old one
    // again.
    const size_t variant = size_t(sampling) * 2 + (colorProfile ? 1 : 0);
    std::unique_ptr<QOpenGLShaderProgram>& program = m_displayPrograms[variant];
    // The failure flag keeps a variant that does not build from being compiled again on every
    // frame; callers then get null.
    if (!program && !m_displayProgramFailed[variant]) {
        const bool interpolation = sampling != TileSampling::kNearest;
        const bool acrossBorders = sampling == TileSampling::kAcrossBorders;
        // The version directive must come before everything else in GLSL, and the switches before
        // the code that tests them. That is why the shader text itself starts without a version
        // line and gets it here.
        const QByteArray source = QByteArrayLiteral("#version 120\n#define APPLY_INTERPOLATION ") + (interpolation ? "1" : "0")
                                  + "\n#define SAMPLES_ACROSS_BORDERS " + (acrossBorders ? "1" : "0")
                                  + "\n#define APPLY_COLOR_PROFILE " + (colorProfile ? "1" : "0") + kDisplayFragmentShader;
        program = linkedProgram(kDisplayVertexShader, source, true);
        m_displayProgramFailed[variant] = !program;
    }
    return program.get();
}

void TLGLDisplayView::initTimerAction()
{
    m_initTimer.reset();
    // Set even when the context is not valid yet: the next resizeGL then finds the window ready
    // and completes the set-up that is skipped here.
    m_windowIsReady = true;
    if (!isValid()) return;
    updateOpenGLSize();
    m_ready = true;
}

void TLGLDisplayView::resizeGL(int, int)
{
    // The framebuffer object was made anew: its old frame is gone.
    m_frameRendered = false;
    m_framebufferHoldsLastFrame = false;
    if (!m_windowIsReady) return;
    updateOpenGLSize();
    m_ready = true;
}

void TLGLDisplayView::updateOpenGLSize()
{
    const double s = canvasScale();
    // The product is cut to whole pixels: a width of 801 points at scale 1.25 gives 1001, not
    // 1001.25. The conversions to clip space divide by the backing size over the scale, so they
    // follow this cut size.
    m_backingWidth = int(width() * s);
    m_backingHeight = int(height() * s);
    // Compared with the size of the last pass, so a call without a real change neither erases nor
    // reports anything to the canvas.
    if (m_backingWidth == m_oldBackingWidth && m_backingHeight == m_oldBackingHeight) return;
    m_oldBackingWidth = m_backingWidth;
    m_oldBackingHeight = m_backingHeight;
    if (const auto canvas = activeCanvas()) {
        // The canvas receives the size in points and the scale separately, not the pixel size.
        canvas->setOpenGLSize(TavSize(width(), height()));
        canvas->setScaleFactor(s);
    }
    erase();
}

void TLGLDisplayView::paintGL()
{
    // The frame was already drawn into the widget's framebuffer and display's update led here.
    // Consuming the flag is all that is left, and Qt composes what the framebuffer holds.
    if (m_frameRendered) {
        m_frameRendered = false;
        return;
    }
    // An engine frame is open between prepareToDisplay and display; starting another here would
    // replace its tiles and its scissor.
    if (m_inFrame) return;
    // Qt asks for a frame of its own (expose, resize): the last tiles again, on a clean frame.
    const Tiles current = m_drawTiles;
    setDrawTiles(m_ready ? m_lastDrawnTiles : Tiles());
    prepareToDisplay();
    clear();
    if (m_ready && m_backingWidth > 0 && m_backingHeight > 0) draw();
    m_gl->glFlush();
    // The frame is closed here rather than through display, which would call update and ask for
    // another paint from within this one. The widget's context also stays current for Qt.
    m_inFrame = false;
    // Must run before the former tiles are put back, as it works on m_drawTiles and has to release
    // the tiles loaded for this repaint.
    finishDrawing();
    setDrawTiles(current);
}

void TLGLDisplayView::showEvent(QShowEvent* event)
{
    QOpenGLWidget::showEvent(event);
    // The native window may not exist before the widget is shown, so the connection is made on the
    // first show that finds a handle, and only once.
    QWindow* handle = window()->windowHandle();
    if (m_watchesScreen || !handle) return;
    m_watchesScreen = true;
    connect(handle, &QWindow::screenChanged, this, [this] {
        viewDidChangeBackingProperties();
        didChangeScreenColorProfile();
    });
}

void TLGLDisplayView::viewDidChangeBackingProperties()
{
    // The new scale goes to the canvas first because updateOpenGLSize reads it back from there.
    if (const auto canvas = activeCanvas()) canvas->setScaleFactor(devicePixelRatioF());
    updateOpenGLSize();
}

void TLGLDisplayView::didChangeScreenColorProfile()
{
    // Forgetting the name does not touch the table; the next prepareToDisplay finds a name that
    // differs and rebuilds it, which also raises the generation if a table was dropped or built.
    m_colorProfileLookup->forgetCurrentColorProfile();
    if (const auto canvas = activeCanvas()) canvas->refresh();
}

// --- A frame ------------------------------------------------------------------------------------

void TLGLDisplayView::prepareToDisplay(const std::optional<TavRect>& damagedDocumentRect)
{
    if (!isValid()) return;
    // Everything that touches engine storage happens first, in the engine's context: the look-up
    // table, the tiles' textures and the corner pixels. After makeCurrent the frame only samples
    // these textures.
    TavGPUContext::useContext();
    const auto image = TavDocumentControllerInterface::currentActiveImage();
    m_colorProfileLookup->refreshColorProfileLookupTableStorage(image.get());
    for (const TileDescription& tile : m_drawTiles) tile.storage->loadToVRAMForReadingAndWriting();
    readCornerPixels();
    // The engine's commands are flushed before another context samples the same textures, so that
    // its uploads have been handed to the driver by then.
    TavGPUContext::sharedContext().gl().glFlush();

    makeCurrent();
    m_inFrame = true;
    setDisplayFramebuffer();
    // Without a damaged area, or when something other than that area may have changed, the whole
    // view is drawn. The comparison reads the tiles and the table generation, so it comes after
    // both are settled.
    m_partialFrame = damagedDocumentRect && lastFrameStandsOutside(*damagedDocumentRect);
    m_framePixels = m_partialFrame ? pixelsShowingDocumentRect(*damagedDocumentRect) : wholeFramePixels();
    if (m_partialFrame) {
        // The scissor limits clears as well as drawing, and it stays on until display; rendering
        // to another framebuffer in between has to switch it off for a while.
        m_gl->glEnable(GL_SCISSOR_TEST);
        m_gl->glScissor(m_framePixels.x(), m_framePixels.y(), m_framePixels.width(), m_framePixels.height());
    }
    // While the counter is above 0 a frame is never partial, so no scissor is set and this clear
    // reaches the whole view.
    if (m_forcedEraseCounter > 0) {
        clear();
        --m_forcedEraseCounter;
    }
}

void TLGLDisplayView::setDisplayFramebuffer()
{
    // A QOpenGLWidget draws into a framebuffer object of its own, not number 0, so its name is
    // asked for each time. Code that has rendered elsewhere calls this to come back.
    m_gl->glBindFramebuffer(GL_FRAMEBUFFER, defaultFramebufferObject());
    const double s = devicePixelRatioF();
    m_gl->glViewport(0, 0, GLsizei(width() * s), GLsizei(height() * s));
}

bool TLGLDisplayView::lastFrameStandsOutside(const TavRect& damagedDocumentRect) const
{
    // An infinite area means everything changed. A resize, a clear or a new context has taken away
    // the earlier frame, and then there is nothing to keep.
    if (damagedDocumentRect.isInfinite() || !m_framebufferHoldsLastFrame || m_forcedEraseCounter > 0) return false;
    // The two flags have opposite senses, so equality means a change: if the last frame was
    // interpolated (true) and interpolation is now disabled (true), the old pixels no longer fit.
    if (m_lastDrawnTransform != m_canvasTransform || m_lastDrawnInterpolated == isInterpolationDisabled()
        || m_lastDrawnTableGeneration != m_colorProfileLookup->tableGeneration() || m_lastDrawnTiles.size() != m_drawTiles.size())
        return false;
    // Tiles are compared in list order, by storage identity and position. A storage whose content
    // changed still passes, because the caller's damaged area stands for that change.
    for (qsizetype i = 0; i < m_drawTiles.size(); ++i) {
        const TileDescription& now = m_drawTiles[i];
        const TileDescription& then = m_lastDrawnTiles[i];
        if (now.storage != then.storage || now.vertices != then.vertices || !(now.textureCoords == then.textureCoords)) return false;
    }
    return true;
}

QRect TLGLDisplayView::pixelsShowingDocumentRect(const TavRect& rect) const
{
    if (rect.isEmpty()) return {};
    // A view pixel mixes the texels around it: the area grows by one texel of the coarsest level
    // shown, and the pixels by one more for rounding.
    int level = 1;
    // On level 3 a texel spans 2^2 = 4 document pixels. An area at 100 of size 50 grows to 96 and
    // 58, so it ends at 154.
    for (const TileDescription& tile : m_drawTiles) level = std::max(level, tile.tileLevel);
    const double texel = std::ldexp(1.0, level - 1);
    const QRectF area(rect.origin.x - texel, rect.origin.y - texel, rect.size.width + 2 * texel, rect.size.height + 2 * texel);
    // With a rotated canvas this is the upright box around the turned area, larger than the area
    // but never smaller.
    const QRectF points = m_canvasTransform.mapRect(area);
    const double s = canvasScale();
    // Clamped to a little beyond the view before rounding, so a vast area stays in range.
    const auto pixel = [](double at, double limit) { return std::clamp(at, -2.0, limit + 2); };
    const double w = m_backingWidth;
    const double h = m_backingHeight;
    const int left = int(std::floor(pixel(points.left() * s, w))) - 1;
    const int right = int(std::ceil(pixel(points.right() * s, w))) + 1;
    const int top = int(std::floor(pixel(points.top() * s, h))) - 1;
    const int bottom = int(std::ceil(pixel(points.bottom() * s, h))) + 1;
    // The y axis turns over, as the scissor counts from the bottom. At scale 1 without a
    // transform, in a view 800 high, the range 96 to 154 becomes 95 to 155 after rounding, and so
    // starts at 800 - 155 = 645 with a height of 60. The intersection removes what lies beyond the
    // view.
    return QRect(left, m_backingHeight - bottom, right - left, bottom - top).intersected(wholeFramePixels());
}

QRect TLGLDisplayView::pixelsOfTile(const TileDescription& tile) const
{
    // A tile without vertices gives an empty rectangle, which intersects nothing, so a partial
    // frame skips it.
    if (tile.vertices.isEmpty()) return {};
    double left = tile.vertices[0].x, right = left, top = tile.vertices[0].y, bottom = top;
    for (const TavPoint& vertex : tile.vertices) {
        left = std::min(left, vertex.x);
        right = std::max(right, vertex.x);
        top = std::min(top, vertex.y);
        bottom = std::max(bottom, vertex.y);
    }
    const double s = canvasScale();
    const double w = m_backingWidth;
    const double h = m_backingHeight;
    // Clamping keeps far-off vertices within the range of int. The box is not cut to the view,
    // which does no harm as it is only tested against the frame's own pixels.
    const auto pixel = [](double at, double limit) { return std::clamp(at, -2.0, limit + 2); };
    const int x0 = int(std::floor(pixel(left * s, w)));
    const int x1 = int(std::ceil(pixel(right * s, w)));
    const int y0 = int(std::floor(pixel(top * s, h)));
    const int y1 = int(std::ceil(pixel(bottom * s, h)));
    return {x0, m_backingHeight - y1, x1 - x0, y1 - y0};
}

void TLGLDisplayView::clear()
{
    if (!m_inFrame) return;
    m_gl->glClearColor(kBackgroundGrey, kBackgroundGrey, kBackgroundGrey, 1);
    m_gl->glClear(GL_COLOR_BUFFER_BIT);
    // Tells the next successful draw that the picture's border is gone and has to be drawn again.
    // The flag stays set until then.
    m_cleared = true;
    m_framebufferHoldsLastFrame = false;
}

void TLGLDisplayView::readCornerPixels()
{
    m_cornerPixels.clear();
    for (const TileDescription& tile : m_drawTiles) {
        CornerPixels corners;
        // All four corners start as absent, so a missing neighbour and a neighbour without a pixel
        // to give are treated alike.
        for (auto& corner : corners) corner.fill(kAbsentCorner);
        // The map was built by setDrawTiles, so that call has to come before prepareToDisplay. A
        // tile that is not in it keeps four absent corners.
        const auto found = m_surroundingTilesMap.find(tile.storage->identifier());
        if (found != m_surroundingTilesMap.end()) {
            for (size_t i = 0; i < std::size(kDiagonalSlots); ++i) {
                const DiagonalSlot& slot = kDiagonalSlots[i];
                const auto& neighbour = found->second[size_t(slot.dx + 1)][size_t(slot.dy + 1)];
                if (!neighbour) continue;
                if (const auto* pixel = neighbour->pixelAtCorner(slot.corner)) corners[i] = *pixel;
            }
        }
        m_cornerPixels[tile.storage->identifier()] = corners;
    }
}

void TLGLDisplayView::draw()
{
    if (!m_inFrame) return;
    const bool interpolate = !isInterpolationDisabled();
    const auto canvas = activeCanvas();
    const float s = float(canvasScale());
    // While a window is resized the checkerboard keeps its anchor.
    if (!m_windowResizing && canvas) {
        // The document's origin in the view anchors the squares, so they travel with the picture
        // when it is scrolled. The values are in pixels with y down; the shader turns its own y
        // over by means of viewHeight.
        const TavPoint o = canvas->convertPointFromDocumentSpaceToOpenGL(TavPoint(0, 0));
        m_leftSpacing = float(o.x) * s;
        m_topSpacing = float(o.y) * s;
    }
    m_gl->glDisable(GL_BLEND);
    bool drawn = false;
    // When mixing is on, the inside of the tiles goes first with the cheaper program, then the
    // ring around it with the one that reads neighbours. If the inside program cannot be had, one
    // pass over whole tiles with the neighbour program gives the same picture. Without a usable
    // program nothing is recorded as drawn.
    if (!interpolate) drawn = drawTilesWith(TileSampling::kNearest, TilePart::kWhole);
    else if (drawTilesWith(TileSampling::kInside, TilePart::kInside))
        drawn = drawTilesWith(TileSampling::kAcrossBorders, TilePart::kBorderRing);
    else
        drawn = drawTilesWith(TileSampling::kAcrossBorders, TilePart::kWhole);
    if (!drawn) return;
    // This is the state lastFrameStandsOutside compares with, and the tiles paintGL shows again;
    // it is recorded only for a frame that was really drawn.
    m_lastDrawnTiles = m_drawTiles;
    m_lastDrawnTransform = m_canvasTransform;
    m_lastDrawnInterpolated = interpolate;
    m_lastDrawnTableGeneration = m_colorProfileLookup->tableGeneration();
    m_framebufferHoldsLastFrame = true;
    // The border lies outside the picture, where tiles do not paint, and the framebuffer is kept
    // between frames. It therefore needs drawing only after a clear.
    if (m_cleared) drawBorder();
    m_cleared = false;
    drawGuidelines();
}

bool TLGLDisplayView::drawTilesWith(TileSampling sampling, TilePart part)
{
    // The choice is kept in m_displayProgram because the uniform helpers below write to it and the
    // overlays bind it again when they are done.
    m_displayProgram = displayProgramFor(sampling, m_colorProfileLookup->colorProfileLookupTableStorage() != nullptr);
    if (!m_displayProgram) return false;
    const float s = float(canvasScale());
    QOpenGLShaderProgram& p = *m_displayProgram;
    // Uniforms are written to the program that is bound, so binding comes before all the helpers
    // that follow.
    p.bind();
    bindColorProfileAndSetUniforms();
    p.setUniformValue("inputImageTexture", 0);
    setUniformsForSurroundingTextures();
    p.setUniformValue("viewHeight", float(m_backingHeight));
    p.setUniformValue("leftSpacing", m_leftSpacing);
    p.setUniformValue("topSpacing", m_topSpacing);
    // Squares are 5 points wide whatever the pixel density: 10 pixels at scale 2.
    p.setUniformValue("checkerSize", 5 * s);
    for (const TileDescription& tile : m_drawTiles) {
        if (m_partialFrame && !pixelsOfTile(tile).intersects(m_framePixels)) continue;
        setTileUniforms(tile);
        m_gl->glActiveTexture(GL_TEXTURE0);
        m_gl->glBindTexture(GL_TEXTURE_2D, tile.storage->texture());
        // The shader does its own mixing from exact texel centres, so the sampler must not mix a
        // second time. Clamping keeps a coordinate on the edge from wrapping to the opposite side.
        m_gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        m_gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        m_gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        m_gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        if (sampling == TileSampling::kAcrossBorders)
            bindSurroundingTexturesForTileStorageMinFilterMagFilterWithClamp(*tile.storage, GL_NEAREST, GL_NEAREST, GL_CLAMP_TO_EDGE);
        drawTile(tile, part);
    }
    return true;
}

void TLGLDisplayView::bindColorProfileAndSetUniforms()
{
    QOpenGLShaderProgram& p = *m_displayProgram;
    // A variant compiled without the look-up does not have this uniform, and setting it then has
    // no effect.
    p.setUniformValue("colorProfileLookupTexture", 1);
    const auto& table = m_colorProfileLookup->colorProfileLookupTableStorage();
    if (!table) return;
    m_gl->glActiveTexture(GL_TEXTURE1);
    m_gl->glBindTexture(GL_TEXTURE_2D, table->texture());
    // Linear filtering mixes red and green within one 64-texel square; the shader mixes blue
    // between two squares. A blue of 0.5 gives 31.5, so square 31 (column 7, row 3) and square 32
    // (column 0, row 4) count half each. Red and green run from texel 0.5 to 63.5 of a square, so
    // the filter does not reach into the next one.
    m_gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    m_gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    m_gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    m_gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

void TLGLDisplayView::setTileUniforms(const TileDescription& tile)
{
    QOpenGLShaderProgram& p = *m_displayProgram;
    const TavStorage2& storage = *tile.storage;
    // The shader declares these two as int, and GL refuses a float value for an int uniform, hence
    // the casts. They give the size of a texel from which the shader finds the four samples of its
    // mix.
    p.setUniformValue("textureWidth", GLint(storage.size().width));
    p.setUniformValue("textureHeight", GLint(storage.size().height));
    p.setUniformValue("textureLocation", float(storage.location().x), float(storage.location().y));
    setUniformsForSurroundingCornersPixelsForStorage(storage);
}

void TLGLDisplayView::setUniformsForSurroundingTextures()
{
    // Units 0 and 1 belong to the tile and the colour table, so the neighbours take 2 to 5. These
    // numbers hold for all tiles of a pass; only the textures behind them change.
    for (size_t i = 0; i < std::size(kSurroundingSlots); ++i) m_displayProgram->setUniformValue(kSurroundingSlots[i].sampler, GLint(i + 2));
}

void TLGLDisplayView::setUniformsForSurroundingCornersPixelsForStorage(const TavStorage2& storage)
{
    // Every corner is set on every tile, so no tile inherits another tile's neighbour.
    const auto corners = m_cornerPixels.find(storage.identifier());
    for (size_t i = 0; i < std::size(kDiagonalSlots); ++i) {
        // Absent is also the value for a tile that has no entry at all; the shader then takes the
        // tile's own edge pixel instead.
        std::array<float, 4> value{kAbsentCorner, kAbsentCorner, kAbsentCorner, kAbsentCorner};
        if (corners != m_cornerPixels.end()) value = corners->second[i];
        m_displayProgram->setUniformValue(kDiagonalSlots[i].uniform, value[0], value[1], value[2], value[3]);
    }
}

TavPoint TLGLDisplayView::coordinatesForTileIndex(int index)
{
    // Indices count from 1: 1 gives (0, -1), the tile above, and 4 gives (0, 1), the tile below.
    // Values outside 1 to 4 fall to the nearest of them, so the table is not overrun.
    const SurroundingSlot& slot = kSurroundingSlots[size_t(std::clamp(index, 1, 4) - 1)];
    return TavPoint(slot.dx, slot.dy);
}

void TLGLDisplayView::bindSurroundingTexturesForTileStorageMinFilterMagFilterWithClamp(TavStorage2& tile, GLenum minFilter,
                                                                                       GLenum magFilter, GLenum wrap)
{
    const auto found = m_surroundingTilesMap.find(tile.identifier());
    for (int index = 1; index <= 4; ++index) {
        const TavPoint offset = coordinatesForTileIndex(index);
        // The neighbourhood is indexed by column offset, then row offset, each raised by 1: the
        // tile above, (0, -1), lies at [1][0], and the middle [1][1] stays empty.
        const std::shared_ptr<TavStorage2> neighbour =
            found != m_surroundingTilesMap.end() ? found->second[size_t(offset.x + 1)][size_t(offset.y + 1)] : nullptr;
        m_displayProgram->setUniformValue(kSurroundingSlots[index - 1].available, neighbour ? 1 : 0);
        // An absent neighbour's unit holds the tile itself, which the program then does not read:
        // units holding textures alike from tile to tile let the driver build the program's code
        // once, where a unit left empty on some tiles has it built again for each set of units.
        m_gl->glActiveTexture(GLenum(GL_TEXTURE1 + index));
        m_gl->glBindTexture(GL_TEXTURE_2D, neighbour ? neighbour->texture() : tile.texture());
        m_gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GLint(minFilter));
        m_gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GLint(magFilter));
        m_gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GLint(wrap));
        m_gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GLint(wrap));
    }
    // Unit 0 becomes active again, so that later code which binds a texture without choosing a
    // unit does not replace a neighbour.
    m_gl->glActiveTexture(GL_TEXTURE0);
}

void TLGLDisplayView::drawTile(const TileDescription& tile, TilePart part)
{
    if (tile.vertices.size() != 4) return;
    const TavRect& t = tile.textureCoords;
    const double x0 = t.origin.x, y0 = t.origin.y;
    const double x1 = x0 + t.size.width, y1 = y0 + t.size.height;
    // The corners in strip order: top-left, top-right, bottom-left, bottom-right.
    const TileVertex corners[4] = {{tile.vertices[0], x0, y0}, {tile.vertices[1], x1, y0}, {tile.vertices[2], x0, y1},
                                   {tile.vertices[3], x1, y1}};
    if (part == TilePart::kWhole) {
        drawStrip(corners);
        return;
    }
    // The inside: the texture coordinates at least one texel from the tile's edge, where the
    // bilinear mix reads the tile's own texels only.
    const double texelX = 1.0 / std::max(1, tile.storage->width());
    const double texelY = 1.0 / std::max(1, tile.storage->height());
    const double insideX0 = std::max(x0, texelX), insideX1 = std::min(x1, 1 - texelX);
    const double insideY0 = std::max(y0, texelY), insideY1 = std::min(y1, 1 - texelY);
    // A tile too small to have an inside is drawn whole in the ring pass and not at all in the
    // inside pass, so it is painted once, by the program that can read neighbours.
    if (insideX0 >= insideX1 || insideY0 >= insideY1 || x1 <= x0 || y1 <= y0) {
        if (part == TilePart::kBorderRing) drawStrip(corners);
        return;
    }
    // Points of the quad by their fractions across it; exact at the corners and along edges of
    // equal ends, so that the parts meet each other and the neighbour tiles without a gap.
    const auto lerp = [](const TavPoint& a, const TavPoint& b, double f) { return TavPoint(a.x + f * (b.x - a.x), a.y + f * (b.y - a.y)); };
    const auto inside = [&](double s, double t) {
        // Turns texture coordinates into a point of the quad, first along the top and bottom
        // edges, then between them, so it also holds for a rotated tile. If the coordinates run
        // from 0 to 1 across 512 points, the coordinate 1/256 lands 2 points from the left edge.
        const double u = (s - x0) / (x1 - x0), v = (t - y0) / (y1 - y0);
        const TavPoint top = lerp(tile.vertices[0], tile.vertices[1], u);
        const TavPoint bottom = lerp(tile.vertices[2], tile.vertices[3], u);
        return TileVertex{lerp(top, bottom, v), s, t};
    };
    const TileVertex in[4] = {inside(insideX0, insideY0), inside(insideX1, insideY0), inside(insideX0, insideY1),
                              inside(insideX1, insideY1)};
    if (part == TilePart::kInside) {
        drawStrip(in);
        return;
    }
    // Around the inside, corner by corner clockwise, closing where it started.
    const TileVertex ring[10] = {corners[0], in[0], corners[1], in[1], corners[3], in[3], corners[2], in[2], corners[0], in[0]};
    drawStrip(ring);
}

void TLGLDisplayView::drawStrip(std::span<const TileVertex> vertices)
{
    const float s = float(canvasScale());
    // From here on sizes are in points, as the vertices are. In a view 400 points wide x = 100
    // becomes 2 * 100 / 400 - 1 = -0.5, and y = 0, the top, becomes 1.
    const float pointsWide = float(m_backingWidth) / s;
    const float pointsHigh = float(m_backingHeight) / s;
    // Room for ten vertices, which is the length of the border ring, the longest strip drawn here.
    // Further vertices would be dropped, so a longer strip needs larger arrays.
    std::array<GLfloat, 20> positions{};
    std::array<GLfloat, 20> coordinates{};
    const size_t count = std::min(vertices.size(), positions.size() / 2);
    for (size_t i = 0; i < count; ++i) {
        positions[2 * i] = 2 * float(vertices[i].point.x) / pointsWide - 1;
        positions[2 * i + 1] = 2 * (1 - float(vertices[i].point.y) / pointsHigh) - 1;
        coordinates[2 * i] = float(vertices[i].s);
        coordinates[2 * i + 1] = float(vertices[i].t);
    }
    m_gl->glEnableVertexAttribArray(kPositionAttribute);
    m_gl->glEnableVertexAttribArray(kTextureCoordinateAttribute);
    // The pointers lead to local arrays, which GL reads during glDrawArrays, so they need to live
    // only until the draw returns.
    m_gl->glVertexAttribPointer(kPositionAttribute, 2, GL_FLOAT, GL_FALSE, 0, positions.data());
    m_gl->glVertexAttribPointer(kTextureCoordinateAttribute, 2, GL_FLOAT, GL_FALSE, 0, coordinates.data());
    m_gl->glDrawArrays(GL_TRIANGLE_STRIP, 0, GLsizei(count));
    m_gl->glDisableVertexAttribArray(kTextureCoordinateAttribute);
    m_gl->glDisableVertexAttribArray(kPositionAttribute);
}

void TLGLDisplayView::drawBorder()
{
    const auto canvas = activeCanvas();
    const auto image = TavDocumentControllerInterface::currentActiveImage();
    if (!canvas || !image || !m_marchingAntsProgram || m_backingWidth <= 0 || m_backingHeight <= 0) return;
    const TavSize size = image->size();
    const float s = float(canvasScale());
    const float pointsWide = float(m_backingWidth) / s;
    const float pointsHigh = float(m_backingHeight) / s;
    // One point outside the picture, through the centres of the pixels around it.
    const double half = 0.5 / double(canvas->canvasZoom() / s);
    // At a zoom of 4 and a scale of 2 the offset is 0.5 / 2 = 0.25 document pixels, half a point.
    // A line one point wide, centred there, covers the point just outside the picture and none of
    // its pixels.
    const TavPoint corners[4] = {{-half, -half}, {size.width + half, -half}, {size.width + half, size.height + half},
                                 {-half, size.height + half}};
    GLfloat positions[8];
    for (int i = 0; i < 4; ++i) {
        const TavPoint p = canvas->convertPointFromDocumentSpaceToOpenGL(corners[i]);
        positions[2 * i] = 2 * float(p.x) / pointsWide - 1;
        positions[2 * i + 1] = 2 * (1 - float(p.y) / pointsHigh) - 1;
    }
    m_marchingAntsProgram->bind();
    m_marchingAntsProgram->setUniformValue("inputColor", 0.0f, 0.0f, 0.0f);
    m_gl->glLineWidth(s);
    m_gl->glEnableVertexAttribArray(kPositionAttribute);
    m_gl->glVertexAttribPointer(kPositionAttribute, 2, GL_FLOAT, GL_FALSE, 0, positions);
    m_gl->glDrawArrays(GL_LINE_LOOP, 0, 4);
    m_gl->glDisableVertexAttribArray(kPositionAttribute);
    // The overlays leave the tile program bound, as they found it.
    if (m_displayProgram) m_displayProgram->bind();
}

void TLGLDisplayView::prepareAntsForOpenGLDisplay(TavPointGroup& group)
{
    // On an early return needsConverting stays as it was, so points that arrive before the view
    // has a size are not marked as converted.
    if (group.count <= 0 || !group.points || m_backingWidth <= 0 || m_backingHeight <= 0) return;
    const float s = float(canvasScale());
    const float pointsWide = float(m_backingWidth) / s;
    const float pointsHigh = float(m_backingHeight) / s;
    for (int i = 0; i < group.count; ++i) {
        float& x = group.points[2 * i];
        float& y = group.points[2 * i + 1];
        // The points are overwritten in place with clip coordinates, so this must run once per set
        // of points; a second run would convert values that are converted already. needsConverting
        // is how callers know.
        x = 2 * x / pointsWide - 1;
        y = 2 * (1 - y / pointsHigh) - 1;
    }
    group.needsConverting = false;
}

void TLGLDisplayView::drawMarchingAntsWithColor(const TavPointGroup& group, const TavColor& color)
{
    // The points go to GL as they are, so prepareAntsForOpenGLDisplay must have converted them
    // before.
    if (!m_inFrame || !m_marchingAntsProgram || group.count <= 0 || !group.points) return;
    setDisplayFramebuffer();
    m_marchingAntsProgram->bind();
    // One point per screen point.
    m_marchingAntsProgram->setUniformValue("pointSize", float(canvasScale()));
    m_marchingAntsProgram->setUniformValue("inputColor", float(color.red()), float(color.green()), float(color.blue()));
    m_gl->glEnableVertexAttribArray(kPositionAttribute);
    m_gl->glVertexAttribPointer(kPositionAttribute, 2, GL_FLOAT, GL_FALSE, 0, group.points);
    m_gl->glDrawArrays(GL_POINTS, 0, group.count);
    m_gl->glDisableVertexAttribArray(kPositionAttribute);
    if (m_displayProgram) m_displayProgram->bind();
}

// --- Overlays -------------------------------------------------------------------------------------

void TLGLDisplayView::drawRectFrom4PointsInScreenSpace(const std::array<TavPoint, 4>& points)
{
    const float s = float(canvasScale());
    const float pointsWide = float(m_backingWidth) / s;
    const float pointsHigh = float(m_backingHeight) / s;
    // Around the quad in, a triangle strip out.
    constexpr size_t kStripOrder[4] = {0, 1, 3, 2};
    GLfloat positions[8];
    for (size_t i = 0; i < 4; ++i) {
        // Corners given around the quad as 0, 1, 2, 3 are sent as 0, 1, 3, 2; in their own order
        // the two triangles of the strip would overlap and leave part of the quad open.
        const TavPoint& p = points[kStripOrder[i]];
        positions[2 * i] = 2 * float(p.x) / pointsWide - 1;
        // Unlike drawStrip this does not turn y over: the points are expected with y up. It also
        // binds no program, so the caller's program decides what is drawn.
        positions[2 * i + 1] = 2 * float(p.y) / pointsHigh - 1;
    }
    m_gl->glEnableVertexAttribArray(kPositionAttribute);
    m_gl->glVertexAttribPointer(kPositionAttribute, 2, GL_FLOAT, GL_FALSE, 0, positions);
    m_gl->glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    m_gl->glDisableVertexAttribArray(kPositionAttribute);
}

void TLGLDisplayView::drawFlatQuads(const QList<std::array<TavPoint, 4>>& quads, const TavColor& color)
{
    // With no quads the bound program stays untouched. The flat colour program is used without a
    // test here, as drawGuidelines returns early when it is missing.
    if (quads.isEmpty()) return;
    m_marchingAntsProgram->bind();
    m_marchingAntsProgram->setUniformValue("inputColor", float(color.red()), float(color.green()), float(color.blue()));
    for (const auto& quad : quads) drawRectFrom4PointsInScreenSpace(quad);
}

bool TLGLDisplayView::dynamicGuidelinesShown()
{
    // A running tool gesture is enough by itself; the active tool is asked only when there is
    // none, and without a tool the answer is no.
    if (TavProcessingManager::sharedInstance().hasToolGestureStarted()) return true;
    const auto tool = TavImageActiveTool::activeTool();
    return tool && tool->forceShowingDynamicGuidelines();
}

void TLGLDisplayView::drawGuidelines()
{
    const auto image = TavDocumentControllerInterface::currentActiveImage();
    if (!image || !m_marchingAntsProgram || m_backingWidth <= 0 || m_backingHeight <= 0) return;
    const auto guides = std::dynamic_pointer_cast<TavImageGuidesDrawing>(image->helpers().guides());
    // The rope does not depend on the guides, so it is drawn even for an image whose guides are
    // not of the drawing kind.
    const std::optional<QList<QList<TavPoint>>> rope = TavImageRenders::smoothingRopeArray();
    if (!guides && !rope) return;
    const auto quadsOf = [](const QList<TavImageGuidesDrawing::Guideline>& lines, auto&& shown) {
        QList<std::array<TavPoint, 4>> quads;
        for (const auto& line : lines)
            if (shown(line)) quads.append(line.screenPoints);
        return quads;
    };
    if (guides) {
        // Runs before the grids are read, so that the visibility flags tested below belong to this
        // frame.
        guides->updateGridVisibility();
        if (image->helpers().drawPixelGrid() && guides->shouldDisplayPixelGrid()) drawFlatQuads(guides->pixelGridArrayOfPoints(), kPixelGridColor);
        if (image->helpers().drawGrid()) {
            const QList<TavImageGuidesDrawing::Guideline> grid = guides->gridGuidelineQuads();
            const auto visible = [](bool subdivision) {
                return [subdivision](const TavImageGuidesDrawing::Guideline& line) { return line.visible && line.subdivision == subdivision; };
            };
            // Later quads cover earlier ones, so subdivisions come first and the main grid lines
            // stay whole where they cross. For the same reason selected guides follow the
            // unselected ones.
            drawFlatQuads(quadsOf(grid, visible(true)), helperColor(image->helpers().gridColor1()));
            drawFlatQuads(quadsOf(grid, visible(false)), helperColor(image->helpers().gridColor2()));
        }
        // The grid's texture follows the backing size, so during a window resize each new size
        // would mean a new texture and a full rendering.
        if (image->helpers().drawPerspectiveGrid() && !m_windowResizing) drawPerspectiveGrid(*image, *guides);
        if (image->helpers().drawGuidelines()) {
            const QList<TavImageGuidesDrawing::Guideline> statics = guides->staticGuidelineQuads();
            const auto selected = [](bool isSelected) {
                return [isSelected](const TavImageGuidesDrawing::Guideline& line) { return line.selected == isSelected; };
            };
            drawFlatQuads(quadsOf(statics, selected(false)), helperColor(image->helpers().guidelinesColor()));
            drawFlatQuads(quadsOf(statics, selected(true)), kSelectedGuideColor);
            if (dynamicGuidelinesShown())
                drawFlatQuads(quadsOf(guides->dynamicGuidelineQuads(), [](const auto& line) { return line.visible; }), kDynamicGuideColor);
        }
    }
    if (rope) {
        QList<std::array<TavPoint, 4>> bands;
        // Bands without exactly four points are passed over, because the quad drawing reads four.
        for (const QList<TavPoint>& band : *rope)
            if (band.size() == 4) bands.append({band[0], band[1], band[2], band[3]});
        drawFlatQuads(bands, kSmoothingRopeColor);
    }
    if (m_displayProgram) m_displayProgram->bind();
}

bool TLGLDisplayView::preparePerspectiveTextureAndFramebuffer()
{
    const QSize size(m_backingWidth, m_backingHeight);
    // The texture name is kept when the size changes; only its storage is specified again. An
    // unchanged size returns here and keeps the rendered grid.
    if (m_perspectiveTexture && m_perspectiveTextureSize == size) return true;
    if (!m_perspectiveTexture) m_gl->glGenTextures(1, &m_perspectiveTexture);
    if (!m_perspectiveFramebuffer) m_gl->glGenFramebuffers(1, &m_perspectiveFramebuffer);
    m_gl->glActiveTexture(GL_TEXTURE0);
    m_gl->glBindTexture(GL_TEXTURE_2D, m_perspectiveTexture);
    m_gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    m_gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    m_gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    m_gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    m_gl->glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.width(), size.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    m_gl->glBindFramebuffer(GL_FRAMEBUFFER, m_perspectiveFramebuffer);
    m_gl->glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_perspectiveTexture, 0);
    // Checked while the new framebuffer is still bound. If it is not complete, both names are
    // deleted, so the next call starts afresh and drawPerspectiveGrid sees that there is no
    // texture.
    const bool complete = m_gl->glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    setDisplayFramebuffer();
    if (!complete) {
        destroyPerspectiveTexture();
        return false;
    }
    m_perspectiveTextureSize = size;
    return true;
}

void TLGLDisplayView::destroyPerspectiveTexture()
{
    // Needs the widget's context to be current, as the names belong to it. They are set to 0
    // afterwards, so a second call deletes nothing.
    if (m_perspectiveTexture) m_gl->glDeleteTextures(1, &m_perspectiveTexture);
    if (m_perspectiveFramebuffer) m_gl->glDeleteFramebuffers(1, &m_perspectiveFramebuffer);
    m_perspectiveTexture = 0;
    m_perspectiveFramebuffer = 0;
    m_perspectiveTextureSize = QSize();
}

void TLGLDisplayView::renderPerspectiveGridIfNecessary(TavImage3& image, TavImageGuidesDrawing& guides)
{
    if (!image.helpers().drawPerspectiveGrid() || !m_perspectiveLineGridProgram) return;
    // Worked out before the texture is prepared, since preparing it stores the new size and the
    // difference would be lost.
    const bool textureIsNew = !m_perspectiveTexture || m_perspectiveTextureSize != QSize(m_backingWidth, m_backingHeight);
    // A texture made anew for a new size holds nothing yet.
    if (!guides.perspectiveRenderingNeeded() && !textureIsNew) return;
    if (!preparePerspectiveTextureAndFramebuffer()) return;
    // Marked only once there is a texture to render into, so a failed preparation leaves the
    // request standing for a later frame.
    guides.markPerspectiveRendered();
    ++m_perspectiveRenderCount;
    m_perspectiveLineGridProgram->bind();
    enableOverlayBlending(*m_gl);
    m_gl->glBindFramebuffer(GL_FRAMEBUFFER, m_perspectiveFramebuffer);
    // The grid covers the whole texture, also on a partial frame.
    if (m_partialFrame) m_gl->glDisable(GL_SCISSOR_TEST);
    // Alpha 0 is what the composite shader takes for a place without a line.
    m_gl->glClearColor(0, 0, 0, 0);
    m_gl->glClear(GL_COLOR_BUFFER_BIT);
    std::array<QList<TavImageGuidesDrawing::PerspectiveLine>, 3> byPoint;
    // Lines are sorted by vanishing point because each point has its own colour, set once per
    // group. Lines with a number outside 1 to 3 are left out.
    for (const auto& line : guides.perspectiveGridArrayOfPoints())
        if (line.vanishingPoint >= 1 && line.vanishingPoint <= 3) byPoint[size_t(line.vanishingPoint - 1)].append(line);
    // The first vanishing point's lines end on top.
    renderPerspectiveGridWithArrayColorItem(byPoint[2], image.helpers().persColor3());
    renderPerspectiveGridWithArrayColorItem(byPoint[1], image.helpers().persColor2());
    renderPerspectiveGridWithArrayColorItem(byPoint[0], image.helpers().persColor1());
    m_gl->glDisable(GL_BLEND);
    // Restores the frame's scissor, without which the composite and the overlays after it would
    // paint beyond the damaged area.
    if (m_partialFrame) m_gl->glEnable(GL_SCISSOR_TEST);
    setDisplayFramebuffer();
}

void TLGLDisplayView::renderPerspectiveGridWithArrayColorItem(const QList<TavImageGuidesDrawing::PerspectiveLine>& lines,
                                                               const std::shared_ptr<TavPropertyObject>& colorItem)
{
    if (lines.isEmpty()) return;
    // This program must already be bound, with blending on and the grid's framebuffer as target;
    // renderPerspectiveGridIfNecessary sees to all three.
    QOpenGLShaderProgram& program = *m_perspectiveLineGridProgram;
    const TavColor color = helperColor(colorItem);
    program.setUniformValue("inputColor", float(color.red()), float(color.green()), float(color.blue()));
    const float h = float(m_backingHeight);
    // Each line becomes A x + B y + C = 0. In a view 100 high, the ends (10, 80) and (50, 40) are
    // (10, 20) and (50, 60) with y up. This gives A = -40, B = 40 and C = -40 * 20 + 40 * 10 =
    // -400, and both ends solve the equation. The shader divides by the length of (A, B) to get a
    // distance in pixels.
    for (const auto& line : lines) {
        // The line through both ends in window pixels, y up.
        const float a = (h - float(line.p1.y)) - (h - float(line.p2.y));
        const float b = float(line.p2.x) - float(line.p1.x);
        program.setUniformValue("lineA", a);
        program.setUniformValue("lineB", b);
        program.setUniformValue("lineC", -b * (h - float(line.p1.y)) - a * float(line.p1.x));
        // A thickness of 3 gives the shader a reach of 2: full alpha within 1 pixel of the line,
        // then a fall to nothing at 2. The quad must be wide enough for that fall-off, as
        // fragments outside it are not drawn.
        program.setUniformValue("lineThickness", line.thickness);
        program.setUniformValue("alpha", line.lighter ? kLighterLineAlpha : 1.0f);
        drawRectFrom4PointsInScreenSpace(line.quad);
    }
}

void TLGLDisplayView::drawPerspectiveGrid(TavImage3& image, TavImageGuidesDrawing& guides)
{
    // The lines are rendered only when they or the size changed, while the composite below runs on
    // each frame that shows the grid. Moving the fade or the horizon therefore needs no new lines.
    renderPerspectiveGridIfNecessary(image, guides);
    if (!m_perspectiveGridProgram || !m_perspectiveTexture) return;
    QOpenGLShaderProgram& program = *m_perspectiveGridProgram;
    program.bind();
    m_gl->glActiveTexture(GL_TEXTURE0);
    m_gl->glBindTexture(GL_TEXTURE_2D, m_perspectiveTexture);
    enableOverlayBlending(*m_gl);
    const float h = float(m_backingHeight);
    const TavPoint p1 = guides.perspectiveHorizonP1InPixels();
    const TavPoint p2 = guides.perspectiveHorizonP2InPixels();
    const float a = (h - float(p1.y)) - (h - float(p2.y));
    const float b = float(p2.x) - float(p1.x);
    program.setUniformValue("horizonLineA", a);
    program.setUniformValue("horizonLineB", b);
    program.setUniformValue("horizonLineC", -b * (h - float(p1.y)) - a * float(p1.x));
    // Sets how fast the grid fades in away from the horizon. Half way to this distance the shader
    // reaches 0.55; a horizon opacity of 0.25 doubles that, and the result is held to 1. With a
    // distance of 0 or less the grid does not fade.
    program.setUniformValue("horizonMaxDist", guides.perspectiveHorizonMaxDistInPixels());
    program.setUniformValue("horizonOpacity", guides.perspectiveHorizonOpacity());
    // The horizon's box: the segment's extent along the horizon, all of the view across it.
    QRectF box(0, 0, -1, -1);
    const auto horizon = image.helpers().drawPerspectiveHorizon() ? guides.perspectiveHorizonPointsInPixels() : std::nullopt;
    // Without a horizon the box keeps a right edge of -1, and the shader, which asks for a right
    // edge above 0, draws no horizon line.
    if (horizon) {
        const float s = float(canvasScale());
        const TavPoint q1(horizon->first.x * s, horizon->first.y * s);
        const TavPoint q2(horizon->second.x * s, horizon->second.y * s);
        // A mostly level horizon limits the box in x and leaves y open, a steep one the other way
        // round. The extra pixel on both sides keeps the ends of the segment inside the strict
        // comparisons.
        if (std::abs(p1.x - p2.x) > std::abs(p1.y - p2.y))
            box = QRectF(QPointF(std::min(q1.x, q2.x) - 1, 0), QPointF(std::max(q1.x, q2.x) + 1, m_backingHeight));
        else
            box = QRectF(QPointF(0, std::min(q1.y, q2.y) - 1), QPointF(m_backingWidth, std::max(q1.y, q2.y) + 1));
    }
    program.setUniformValue("horizonXMin", float(box.left()));
    program.setUniformValue("horizonXMax", float(box.right()));
    program.setUniformValue("horizonYMin", float(box.top()));
    program.setUniformValue("horizonYMax", float(box.bottom()));
    const TavColor horizonColor = helperColor(image.helpers().persColor1());
    program.setUniformValue("horizonColor", float(horizonColor.red()), float(horizonColor.green()), float(horizonColor.blue()));
    program.setUniformValue("inputImageTexture", 0);
    // The whole view, in points with y down, and the whole texture.
    const double s = canvasScale();
    const double wide = m_backingWidth / s, high = m_backingHeight / s;
    // Texture row 0 is paired with the bottom of the view because the grid was rendered with y up.
    // Tiles are the other way round: their row 0 is the top.
    const TileVertex view[4] = {{{0, high}, 0, 0}, {{wide, high}, 1, 0}, {{0, 0}, 0, 1}, {{wide, 0}, 1, 1}};
    drawStrip(view);
    m_gl->glDisable(GL_BLEND);
}

void TLGLDisplayView::display()
{
    if (!m_inFrame) return;
    // Switched off before Qt composes the widget, and so that the next frame starts without an old
    // scissor.
    if (m_partialFrame) m_gl->glDisable(GL_SCISSOR_TEST);
    m_gl->glFlush();
    m_inFrame = false;
    // The engine's context is current again before the method returns, whatever kind of frame it
    // was.
    restoreEngineContext();
    if (!m_partialFrame) {
        m_frameRendered = true;
        update();
        return;
    }
    // A damaged area outside the view changed no pixel. The flag must stay unset here: no update
    // follows, and the next paint Qt asks for would be taken for this frame.
    if (m_framePixels.isEmpty()) return;
    m_frameRendered = true;
    // Back from GL window pixels (y up) to widget points (y down).
    const double s = canvasScale();
    // With a backing height of 800 and scale 2, pixels at (100, 600) of size 200 x 100 become
    // points at (50, (800 - 600 - 100) / 2) = (50, 50) of size 100 x 50. The aligned rectangle
    // rounds outward, so no drawn pixel is left out.
    const QRectF points(m_framePixels.x() / s, (m_backingHeight - m_framePixels.y() - m_framePixels.height()) / s,
                        m_framePixels.width() / s, m_framePixels.height() / s);
    update(points.toAlignedRect());
}

void TLGLDisplayView::restoreEngineContext()
{
    // Releases only this widget's context; if another one is current, it is replaced by the
    // engine's below without being released here.
    if (QOpenGLContext::currentContext() == context()) doneCurrent();
    TavGPUContext::useContext();
}

void TLGLDisplayView::finishDrawing()
{
    // Works on the tiles set at this moment, so it has to come before setDrawTiles replaces the
    // list that was prepared.
    for (const TileDescription& tile : m_drawTiles) tile.storage->unpreventFromSwapping();
}

void TLGLDisplayView::redraw()
{
    prepareToDisplay();
    // display runs even when there was nothing to draw, because it closes the frame and brings the
    // engine's context back.
    if (m_backingWidth > 0 && m_backingHeight > 0) draw();
    display();
}

TLGLDisplayView::SurroundingTilesMap TLGLDisplayView::surroundingTilesMapForTiles(const Tiles& tiles)
{
    // One pass files every tile under its place, one more looks up the eight places around each:
    // linear in the list where comparing every pair was quadratic. A later tile at a place takes
    // it over, as it would in a scan of the whole list.
    std::unordered_map<TilePlace, const std::shared_ptr<TavStorage2>*, TilePlaceHash> byPlace;
    byPlace.reserve(size_t(tiles.size()));
    // The map stores pointers into the caller's list instead of copies of the shared pointers.
    // That holds because the list is not changed during this function and the map does not outlive
    // it.
    for (const TileDescription& tile : tiles) byPlace.insert_or_assign(placeOf(*tile.storage, 0, 0), &tile.storage);
    SurroundingTilesMap map;
    map.reserve(size_t(tiles.size()));
    for (const TileDescription& tile : tiles) {
        // Creates an entry for a tile without neighbours too, so a tile missing from the map means
        // that it was not in the list.
        Neighbourhood& neighbourhood = map[tile.storage->identifier()];
        for (int dx = -1; dx <= 1; ++dx) {
            for (int dy = -1; dy <= 1; ++dy) {
                if (dx == 0 && dy == 0) continue;
                // For a tile at column 3, row 5 the offset (1, 0) looks up column 4, row 5 on the
                // same level, and a hit goes to [2][1].
                const auto found = byPlace.find(placeOf(*tile.storage, dx, dy));
                if (found != byPlace.end()) neighbourhood[size_t(dx + 1)][size_t(dy + 1)] = *found->second;
            }
        }
    }
    return map;
}

void TLGLDisplayView::setDrawTiles(const Tiles& tiles)
{
    // With interpolation off the map stays as it was, since the nearest program reads no
    // neighbours. The zoom and angle for the frame must therefore be set before the tiles are, or
    // the map may belong to an earlier list.
    if (!isInterpolationDisabled()) m_surroundingTilesMap = surroundingTilesMapForTiles(tiles);
    m_drawTiles = tiles;
}
