#include "engine/gpu/TavOperation2.h"

#include "engine/gpu/TavCPURows.h"
#include "engine/gpu/TavGLFunctions.h"
#include "engine/gpu/TavGPUContext.h"
#include "engine/gpu/TavGPUProgram.h"
#include "engine/gpu/TavOperationRegistry.h"
#include "engine/gpu/TavOutputAliasCopies.h"
#include "engine/gpu/TavPassQuad.h"
#include "engine/gpu/TavPigmentLUT.h"
#include "engine/gpu/TavNode3.h"
#include "engine/storage/TavProcessRandom.h"
#include "engine/storage/TavStorage2.h"
#include "platform/TavException.h"
#include "platform/TavTypeName.h"
#include "util/TavStringAdditions.h"
#include "util/TavTruncation.h"
#include "util/TavValueAdditions.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <optional>
#include <string_view>
#include <typeinfo>

namespace {

// The constant exists for its initialiser, which registers the class during static initialisation;
// the value itself carries nothing.
const bool tavOperation2Registered = TavOperationRegistry::registerOperation<TavOperation2>(QStringLiteral("TavOperation2"));

// Every uniform whose location an operation keeps, looked up once at program set-up.
constexpr std::array<std::string_view, 65> kStandardUniformNames = {
    "inputImageTexture", "inputImageTexture2", "inputImageTextureAux", "inputImageTextureAux2",
    "inputImageTextureAux3", "inputImageTextureAux4", "inputImageTexturePigmentLUT", "inputAlpha", "inputAlpha2",
    "maxAlpha", "glazing", "brightness", "contrastSlant", "patternOverrideStampBriCon", "patternOpacity", "emboss",
    "patternEmboss", "inputColor", "rotatingAngle", "movementVector", "stampLocation", "auxSize", "auxStampAngle",
    "auxTextureRatio", "auxOffset", "auxScale", "gradation", "gradationAngle", "gradationCenter", "gradationLength",
    "hardEdgesThreshold", "drawTileOrigin", "applyInputColor", "blendEachStamp", "blendMode", "patternWidth",
    "patternBlending", "patternHeight", "patternScale", "patternAngle", "patternInvert", "patternBrightness",
    "patternContrastSlant", "patternOffset", "tileOriginXDocSpace", "tileOriginYDocSpace", "tileSizeDocSpace",
    "auxMode", "auxBlending", "auxFlow", "auxJitterCount", "stampSize", "drawCircleDiameter", "drawCircleCenter",
    "drawCircleHardness", "drawCircleEdgeSoftness", "drawCircleAngle", "drawCircleSqueeze", "drawCircleTiltScale",
    "drawCircleTiltAngle", "drawCircleRandomSeed", "unpackInput1", "packOutput", "ditherSeed", "ditherStrength"};

// The slot of a standard uniform; a name that is not one fails to compile.
consteval size_t slot(std::string_view name)
{
    // The result is the position in the table above, so slot("inputAlpha") is 7. Reordering that
    // table is harmless for single names, but setUniforms() counts on the seven samplers standing
    // first and in the order of kSamplerUnits.
    for (size_t i = 0; i < kStandardUniformNames.size(); ++i)
        if (kStandardUniformNames[i] == name) return i;
    // A throw that is reached during constant evaluation is a compile error, which is how a
    // misspelt uniform name is caught before the program can run.
    throw "not a standard uniform";
}

// The samplers every program declares, in unit order 2, 3, 4 to 7, and 1.
const std::array<QString, 7> kSamplerNames = {
    QStringLiteral("inputImageTexture"),     QStringLiteral("inputImageTexture2"),
    QStringLiteral("inputImageTextureAux"),  QStringLiteral("inputImageTextureAux2"),
    QStringLiteral("inputImageTextureAux3"), QStringLiteral("inputImageTextureAux4"),
    QStringLiteral("inputImageTexturePigmentLUT")};
// Entry i is the unit of entry i in kSamplerNames. Unit 0 goes to no sampler; dummyInput2Texture()
// uses it to create its texture without touching a unit that a pass reads.
constexpr std::array<int, 7> kSamplerUnits = {2, 3, 4, 5, 6, 7, 1};

// These must match the attribute names in the vertex shader texts below: set-up declares them
// before linking and updateCachedUniforms() looks their locations up by the same strings.
const QString kPosition = QStringLiteral("position");
const QString kInputTextureCoordinate = QStringLiteral("inputTextureCoordinate");
const QString kInputTextureCoordinate2 = QStringLiteral("inputTextureCoordinate2");

// Reads the text from the resources compiled into the binary. A missing file throws here, rather
// than leaving an unreplaced placeholder to surface later as a shader compile error.
QString shaderLibrary(const char* file)
{
    QFile source(QStringLiteral(":/engine/gpu/shaders/") + QLatin1String(file));
    if (!source.open(QIODevice::ReadOnly))
        throw TavException("Missing shader", std::string("shader library not in the binary: ") + file);
    return QString::fromUtf8(source.readAll());
}

// Read on first use and kept for the life of the process, like the library functions that follow.
// If the read throws, the static stays uninitialised and the next call tries again.
const QString& filterLocationsLibrary()
{
    static const QString text = shaderLibrary("TavFilterLocations.glsl");
    return text;
}

const QString& drawCircleLibrary()
{
    static const QString text = shaderLibrary("TavDrawCircle.glsl");
    return text;
}

const QString& repeatedPatternLibrary()
{
    static const QString text = shaderLibrary("TavRepeatedPattern.glsl");
    return text;
}

const QString& gaussCurveLibrary()
{
    static const QString text = shaderLibrary("TavGaussCurveFunctions.glsl");
    return text;
}

const QString& blurredSourceLibrary()
{
    static const QString text = shaderLibrary("TavBlurredSource.glsl");
    return text;
}

const QString& gaussGridLibrary()
{
    static const QString text = shaderLibrary("TavGaussGridFunctions.glsl");
    return text;
}

const QString& pixelNoiseLibrary()
{
    static const QString text = shaderLibrary("TavPixelNoise.glsl");
    return text;
}

// Bound in unit 3 when a pass has no input 2, so that unit never samples the output being drawn.
GLuint dummyInput2Texture()
{
    // Created on first use, which has to happen with a GL context current; bindTextures() is the
    // caller, in the middle of a pass. The texture is kept until the process ends.
    static const GLuint texture = [] {
        TavGPUContext& context = TavGPUContext::sharedContext();
        GLuint name = 0;
        context.gl().glGenTextures(1, &name);
        // glTexImage2D fills the texture that is bound at that moment, so the bind has to come
        // before the upload.
        context.bindGLTextureInUnitMinFilterMagFilterWithClamp(name, GL_TEXTURE0, GL_NEAREST, GL_NEAREST,
                                                               GL_CLAMP_TO_EDGE);
        // A shader that samples the missing input 2 reads zero colour and zero alpha.
        const uint8_t transparent[4] = {0, 0, 0, 0};
        context.gl().glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, transparent);
        return name;
    }();
    return texture;
}

}  // namespace

// ------------------------------------------------------------------------------------------
// Creation and configuration

const QString& TavOperation2::vertexShader()
{
    // Serves operations with one input: just one varying is passed on, fed by
    // inputTextureCoordinate. What drawQuad() puts into that attribute depends on whether an input
    // 2 is set.
    static const QString text = QStringLiteral(
        "attribute vec4 position; attribute vec4 inputTextureCoordinate; varying vec2 textureCoordinate; void main() "
        "{ gl_Position = position; textureCoordinate = inputTextureCoordinate.xy; }");
    return text;
}

const QString& TavOperation2::twoInputVertexShader()
{
    // With an input 2 set, drawQuad() feeds inputTextureCoordinate with the output coordinates and
    // inputTextureCoordinate2 with the texture coordinates, so the two varyings can run over
    // different areas in one pass.
    static const QString text = QStringLiteral(
        "attribute vec4 position; attribute vec4 inputTextureCoordinate; attribute vec4 inputTextureCoordinate2; "
        "varying vec2 textureCoordinate; varying vec2 textureCoordinate2; void main() { gl_Position = position; "
        "textureCoordinate = inputTextureCoordinate.xy; textureCoordinate2 = inputTextureCoordinate2.xy; }");
    return text;
}

const QString& TavOperation2::passthroughFragmentShader()
{
    static const QString text = QStringLiteral(
        "varying vec2 textureCoordinate; uniform sampler2D inputImageTexture; void main() { gl_FragColor = "
        "texture2D(inputImageTexture, textureCoordinate); }");
    return text;
}

TavOperation2::TavOperation2()
{
    // The location array and the name table are indexed by the same slots; adding a name without
    // raising the count stops the build here.
    static_assert(kStandardUniformNames.size() == kStandardUniformCount);
    // glUniform calls silently ignore location -1, so a slot that has not been resolved does no
    // harm.
    m_standardUniforms.fill(-1);
}

TavOperation2::~TavOperation2() = default;

// The factory makes the new object, then the configuration and the storages are handed over. The
// parameters are shared, not cloned: both operations point at one map, and a change made in it
// through one is seen by the other. Values for a single draw, such as m_inputAlpha or m_stampSize,
// stay as the factory left them.
std::shared_ptr<TavOperation2> TavOperation2::copyWithZone() const
{
    std::shared_ptr<TavOperation2> copy = m_factory();
    copy->m_parameters = m_parameters;
    copy->m_attributes = m_attributes;
    copy->m_uniforms = m_uniforms;
    copy->m_glBlending = m_glBlending;
    copy->m_filtering = m_filtering;
    copy->m_auxFilterings[0] = m_auxFilterings[0];
    copy->m_dontProcessPlainSingleInput1 = m_dontProcessPlainSingleInput1;
    copy->m_dontProcessPlainInput2 = m_dontProcessPlainInput2;
    copy->m_name = m_name;
    copy->m_inputStorage1 = m_inputStorage1;
    copy->m_inputStorage2 = m_inputStorage2;
    copy->m_inputStorage3 = m_inputStorage3;
    copy->m_inputStorage4 = m_inputStorage4;
    copy->m_outputStorage = m_outputStorage;
    if (copy->m_gpuProgram != m_gpuProgram) {
        // The locations the copy keeps must be those of the program it now runs.
        copy->m_gpuProgram = m_gpuProgram;
        // Whether the shader reads the framebuffer was decided when this program's text was
        // prepared, so the flag has to travel with the program.
        copy->m_readsFramebuffer = m_readsFramebuffer;
        copy->updateCachedUniforms();
    }
    return copy;
}

// typeid on the dereferenced object gives the dynamic type, so a subclass reports its own name in
// the error messages below.
QString TavOperation2::className() const
{
    return demangledTypeName(typeid(*this));
}

// Cleans the storages themselves, not just the references, so another holder of one of them sees
// it cleaned as well. Null entries are allowed, and level 0 goes with the empty list.
void TavOperation2::cleanupFullSizeStorages()
{
    for (const StorageRef& storage : m_fullSizeStorages)
        if (storage) storage->cleanup();
    m_fullSizeStorages.clear();
    m_fullSizeStoragesLevel = 0;
}

// Null empties the current map in place, which also empties it for a copy that shares it. A map
// that is passed in replaces the pointer instead. Either way m_parameters is never null
// afterwards, and the readers below dereference it unchecked.
void TavOperation2::setParameters(std::shared_ptr<QVariantMap> parameters)
{
    if (parameters) m_parameters = std::move(parameters);
    else m_parameters->clear();
}

// Adding a name twice is harmless: set-up adds the three standard attributes each time it runs.
// The location stays 0 until set-up has asked the program for it.
void TavOperation2::addAttribute(const QString& name)
{
    for (const Attribute& attribute : *m_attributes)
        if (attribute.name == name) return;
    m_attributes->push_back({name, 0});
}

// An unlisted name gives 0, which is also a valid location, so the answer means something only
// after set-up and for a name that was added.
int TavOperation2::getAttribute(const QString& name) const
{
    for (const Attribute& attribute : *m_attributes)
        if (attribute.name == name) return attribute.location;
    return 0;
}

// Lists the names that setTextureUniforms() sends, so the two lists have to change together. Call
// it before program set-up, because that is where the listed names are looked up in the program.
void TavOperation2::addTextureUniforms()
{
    for (const char* name : {"textureWidth", "textureHeight", "imageWidth", "imageHeight", "tileOriginXDocSpace",
                             "tileOriginYDocSpace", "textureWidthDocSpace", "textureHeightDocSpace",
                             "inputTileOriginXDocSpace", "inputTileOriginYDocSpace", "inputTextureWidthDocSpace",
                             "inputTextureHeightDocSpace", "layerWidth", "layerHeight", "layerOriginX", "layerOriginY",
                             "randomSeed"})
        addUniform(QLatin1String(name));
    // Both this list and setTextureUniforms() test the number of phases, so a single-phase
    // operation neither looks up nor sends "phase".
    if (processingPhases() > 1) addUniform(QStringLiteral("phase"));
}

// These names also have standard slots, through which autoSetDrawCircleUniforms() sends all but
// the angle and the random seed; those two go out with autoSetDrawStampSizeUniforms().
void TavOperation2::addDrawCircleUniforms()
{
    for (const char* name : {"drawTileOrigin", "drawCircleDiameter", "drawCircleCenter", "drawCircleHardness",
                             "drawCircleEdgeSoftness", "drawCircleAngle", "drawCircleSqueeze", "drawCircleTiltScale",
                             "drawCircleTiltAngle", "drawCircleRandomSeed"})
        addUniform(QLatin1String(name));
}

// An operation without a program counts as usable, since it can still work on the CPU. With a
// program it is usable once that program has linked; processGPU() throws otherwise.
bool TavOperation2::isUsable() const
{
    return !m_gpuProgram || m_gpuProgram->initialized();
}

// ------------------------------------------------------------------------------------------
// Program set-up

void TavOperation2::setGPUProgramWithFragmentShader(const QString& fragmentSource)
{
    setGPUProgramWithVertexShaderFragmentShader(vertexShader(), fragmentSource);
}

void TavOperation2::setGPUProgramWithVertexShader(const QString& vertexSource)
{
    // For operations that only move or scale pixels: the vertex shader does the work and the
    // fragment shader copies what it samples.
    setGPUProgramWithVertexShaderFragmentShader(vertexSource, passthroughFragmentShader());
}

void TavOperation2::setGPUProgramWithBlendingFormula(const QString& /*formula*/) {}

namespace {

// Every new operation asks for its shader again (a graph rebuild makes hundreds); the text it is
// prepared to never changes, so it is prepared once per source and fetch variant.
QString preparedFragmentShader(const QString& source, bool frameStorageReadsAllowed)
{
    // The lock covers the lookup and the preparation, so two threads asking for the same new text
    // prepare it once.
    static std::mutex guard;
    static QHash<std::pair<QString, bool>, QString> prepared;
    const std::scoped_lock lock(guard);
    // One source gives two texts, with and without framebuffer fetch, so the flag belongs to the
    // key.
    const auto key = std::pair(source, frameStorageReadsAllowed);
    auto found = prepared.find(key);
    // The text is prepared before it is inserted. When a shader library is missing, the exception
    // leaves the table without an entry and a later call starts over.
    if (found == prepared.end())
        found = prepared.insert(key, TavOperation2::prepareFragmentShaderFrameStorageReadsAllowed(source, frameStorageReadsAllowed));
    // Returned by value because a later insert may move the table's entries. A QString copy shares
    // its text, so this costs little.
    return found.value();
}

}  // namespace

void TavOperation2::setGPUProgramWithVertexShaderFragmentShader(const QString& vertexSource,
                                                                const QString& fragmentSource)
{
    // The lists are filled before the program is linked: initializeProgram() declares the
    // attributes from m_attributes, and the uniform lookup further down walks m_uniforms.
    for (const QString& sampler : kSamplerNames) addUniform(sampler);
    for (const QString& attribute : {kPosition, kInputTextureCoordinate, kInputTextureCoordinate2})
        addAttribute(attribute);

    TavGPUContext& context = TavGPUContext::sharedContext();
    // Compiling, linking and enabling attribute arrays all act on the current context, so this has
    // to come before them.
    context.useAsCurrentContext();
    // Both must agree: the device has to offer framebuffer reads and the operation has to allow
    // them. The result selects the shader text, so it is stored next to the program it belongs to.
    const bool frameStorageReads = TavGPUContext::deviceSupportsFramebufferReads() && allowFramebufferRead();
    m_readsFramebuffer = frameStorageReads;
    m_gpuProgram = context.programForVertexShaderFragmentShader(vertexSource, preparedFragmentShader(fragmentSource, frameStorageReads));
    // The context may hand back a program that another operation has already linked; then this
    // returns at once, and the locations below are simply read from it.
    initializeProgram(m_gpuProgram);

    // Locations exist only after linking. An attribute the program does not have gets a negative
    // location and is not enabled, and drawQuad() skips it by the same test.
    for (Attribute& attribute : *m_attributes) {
        attribute.location = int(m_gpuProgram->attributeIndex(attribute.name));
        if (attribute.location >= 0) context.gl().glEnableVertexAttribArray(GLuint(attribute.location));
    }
    for (const QString& uniform : *m_uniforms) m_gpuProgram->updateUniformIndex(uniform);
    // Has to follow the loop over the attributes, since it copies their locations out of
    // m_attributes.
    updateCachedUniforms();
}

QString TavOperation2::prepareFragmentShaderFrameStorageReadsAllowed(const QString& source,
                                                                     bool frameStorageReadsAllowed)
{
    // The text between the iOS tags is dropped. For the Mac tags only the markers go, so the text
    // between them stays in the shader.
    QString text = replace::stringByRemovingStringBetweenTags(source, QStringLiteral("_IOS_VERSION_"));
    text.replace(QStringLiteral("_MAC_VERSION_"), QString());
    // Packing half floats is the identity in shaders on this platform.
    text.replace(QStringLiteral("_HALFPACK_FUNCTIONS_"),
                 QStringLiteral("vec4 halfPack(vec4 p) { return p; } vec4 halfUnpack(vec4 p) { return p; }"));
    // Each library is fetched only when its placeholder occurs, so a shader that does not use one
    // never triggers the read of its resource. The order matters where one inserted library
    // contains the placeholder of another: that placeholder has to be replaced afterwards.
    if (text.contains(QStringLiteral("_PIGMENT_FUNCTIONS_")))
        text.replace(QStringLiteral("_PIGMENT_FUNCTIONS_"), TavPigmentLUT::pigmentFunctionsSource());
    if (text.contains(QStringLiteral("_FILTER_LOCATIONS_FUNCTIONS_")))
        text.replace(QStringLiteral("_FILTER_LOCATIONS_FUNCTIONS_"), filterLocationsLibrary());
    if (text.contains(QStringLiteral("_DRAWCIRCLE_UNIFORMS_FUNCTIONS_")))
        text.replace(QStringLiteral("_DRAWCIRCLE_UNIFORMS_FUNCTIONS_"), drawCircleLibrary());
    if (text.contains(QStringLiteral("_REPEATED_PATTERN_FUNCTIONS_")))
        text.replace(QStringLiteral("_REPEATED_PATTERN_FUNCTIONS_"), repeatedPatternLibrary());
    // Before the gaussian curve: the shared pass asks for it.
    if (text.contains(QStringLiteral("_BLURRED_SOURCE_MAIN_")))
        text.replace(QStringLiteral("_BLURRED_SOURCE_MAIN_"), blurredSourceLibrary());
    if (text.contains(QStringLiteral("_GAUSS_CURVE_FUNCTIONS_")))
        text.replace(QStringLiteral("_GAUSS_CURVE_FUNCTIONS_"), gaussCurveLibrary());
    if (text.contains(QStringLiteral("_GAUSS_GRID_FUNCTIONS_")))
        text.replace(QStringLiteral("_GAUSS_GRID_FUNCTIONS_"), gaussGridLibrary());
    // Last: the libraries above ask for it too.
    if (text.contains(QStringLiteral("_PIXEL_NOISE_FUNCTIONS_")))
        text.replace(QStringLiteral("_PIXEL_NOISE_FUNCTIONS_"), pixelNoiseLibrary());

    // Desktop GLSL 1.10 knows no precision statements or qualifiers. Only whole statements and
    // whole words go, so comments and names that merely contain the words stay intact.
    static const QRegularExpression precisionStatement(
        QStringLiteral("\\bprecision\\s+(?:highp|mediump|lowp)\\s+\\w+\\s*;"));
    // An underscore counts as part of a word, so "highp vec2 p" loses its qualifier while a name
    // such as "highp_scale" stays whole.
    static const QRegularExpression precisionQualifier(QStringLiteral("\\b(?:highp|mediump|lowp)\\b"));
    // Whole statements go first. Were the qualifiers removed first, "precision highp float;" would
    // turn into "precision  float;", which the statement pattern no longer matches and the
    // compiler would reject.
    text.remove(precisionStatement);
    text.remove(precisionQualifier);

    // Just one variant survives: the text between the other variant's tags is removed, then the
    // bare markers of the chosen one.
    if (frameStorageReadsAllowed) {
        text = replace::stringByRemovingStringBetweenTags(text, QStringLiteral("_NOTFETCH_VERSION_"));
        text.replace(QStringLiteral("_FETCH_VERSION_"), QString());
        // GLSL wants an #extension line ahead of any ordinary code, so it is put in front at the
        // end, after the libraries have been inserted. "require" makes compilation fail where the
        // extension is missing.
        text.prepend(QStringLiteral("#extension GL_EXT_shader_framebuffer_fetch : require\n"));
    } else {
        text = replace::stringByRemovingStringBetweenTags(text, QStringLiteral("_FETCH_VERSION_"));
        text.replace(QStringLiteral("_NOTFETCH_VERSION_"), QString());
    }
    text.replace(QStringLiteral("; ;"), QStringLiteral(";"));
    return text;
}

void TavOperation2::initializeProgram(const std::shared_ptr<TavGPUProgram>& program)
{
    // Programs are shared between operations, and a linked one is left alone. Attributes declared
    // after linking would have no effect until the next link.
    if (program->initialized()) return;
    for (const Attribute& attribute : *m_attributes) program->addAttribute(attribute.name);
    // A failure is logged by the program; the operation then stays unusable (isUsable()).
    program->link();
}

// Copies the locations into the operation, so that a pass indexes an array instead of looking
// names up. It has to run again whenever m_gpuProgram changes, as copyWithZone() does.
void TavOperation2::updateCachedUniforms()
{
    if (!m_gpuProgram) {
        // Without a program, sends to standard slots aim at the ignored location.
        m_standardUniforms.fill(-1);
    } else {
        // Resolved once per program: a graph rebuild makes hundreds of operations on a few programs.
        std::vector<GLint>& resolved = m_gpuProgram->clientLocations();
        // The list lives in the program, and the reference fills it in place for the next
        // operation that uses the same program. Any size other than the full count means it has
        // not been resolved yet.
        if (resolved.size() != kStandardUniformCount) {
            resolved.clear();
            for (const std::string_view name : kStandardUniformNames)
                resolved.push_back(m_gpuProgram->uniformIndex(QLatin1String(name.data(), qsizetype(name.size()))));
        }
        std::copy(resolved.begin(), resolved.end(), m_standardUniforms.begin());
    }
    // These come from the operation's own attribute list, not from the program's cache, so that
    // list must already hold the linked locations.
    m_positionAttribute = getAttribute(kPosition);
    m_textureCoordinateAttribute = getAttribute(kInputTextureCoordinate);
    m_textureCoordinate2Attribute = getAttribute(kInputTextureCoordinate2);
}

// ------------------------------------------------------------------------------------------
// Uniforms

void TavOperation2::sendInt(size_t slot, int value)
{
    // Outside a pass there is no current program and the value is dropped, not kept for later. The
    // same holds for the other senders and for the setters by name.
    if (m_currentProgram) m_currentProgram->setUniformIntForUniformIndex(value, m_standardUniforms[slot]);
}

void TavOperation2::sendFloat(size_t slot, float value)
{
    if (m_currentProgram) m_currentProgram->setUniformFloatForUniformIndex(value, m_standardUniforms[slot]);
}

void TavOperation2::sendVec2(size_t slot, float x, float y)
{
    if (m_currentProgram) m_currentProgram->setUniformFloat1Float2ForUniformIndex(x, y, m_standardUniforms[slot]);
}

void TavOperation2::sendVec3(size_t slot, float x, float y, float z)
{
    if (m_currentProgram)
        m_currentProgram->setUniformFloat1Float2Float3ForUniformIndex(x, y, z, m_standardUniforms[slot]);
}

// The property wins when it is at least lowestSet, otherwise the parameter of that name is used.
// With neither, nothing is sent and the uniform keeps the value it last had in the program. For
// inputAlpha the limit is 0, so a property of -1 falls through to the parameter.
void TavOperation2::sendPropertyOrParameter(size_t slot, float property, float lowestSet, const QString& parameter)
{
    if (property >= lowestSet) sendFloat(slot, property);
    else if (m_parameters->contains(parameter)) sendFloat(slot, m_parameters->value(parameter).toFloat());
}

// The stored type has to be TavColor exactly; nothing is converted. For a missing name or another
// type *color is left untouched, which lets callers preset a default.
bool TavOperation2::parameterColor(const QString& name, TavColor* color) const
{
    const QVariant value = m_parameters->value(name);
    if (value.metaType() != QMetaType::fromType<TavColor>()) return false;
    *color = value.value<TavColor>();
    return true;
}

int TavOperation2::parameterInt(const QString& name) const
{
    // A missing parameter reads as 0. Going through double lets a text value such as "12.7" be
    // read as a number, where a direct conversion of that text to int would fail and give 0.
    return truncatedInt(m_parameters->value(name).toDouble());
}

// The setters by name are for uniforms without a standard slot, such as "moreAuxData1" or
// "imageWidth". They leave finding the location to the program.
void TavOperation2::setUniformFloatForName(float value, const QString& name)
{
    if (m_currentProgram) m_currentProgram->setUniformFloatForUniformName(value, name);
}

void TavOperation2::setUniformIntForName(int value, const QString& name)
{
    if (m_currentProgram) m_currentProgram->setUniformIntForUniformName(value, name);
}

void TavOperation2::setUniformPointForName(TavPoint value, const QString& name)
{
    if (m_currentProgram) m_currentProgram->setUniformFloat1Float2ForUniformName(float(value.x), float(value.y), name);
}

void TavOperation2::setUniformSizeForName(TavSize value, const QString& name)
{
    if (m_currentProgram)
        m_currentProgram->setUniformFloat1Float2ForUniformName(float(value.width), float(value.height), name);
}

void TavOperation2::setUniformVec3V1V2V3ForName(float v1, float v2, float v3, const QString& name)
{
    if (m_currentProgram) m_currentProgram->setUniformFloat1Float2Float3ForUniformName(v1, v2, v3, name);
}

// Only red, green and blue are sent; the alpha of the colour is dropped, so a shader that needs it
// must get it through another uniform.
void TavOperation2::setUniformColorForName(const TavColor& color, const QString& name)
{
    setUniformVec3V1V2V3ForName(float(color.red()), float(color.green()), float(color.blue()), name);
}

void TavOperation2::setUniforms()
{
    // A sampler uniform holds a unit number, not a texture name. Adding i to the first slot works
    // because the samplers open the standard table in the order of kSamplerUnits, so
    // "inputImageTexturePigmentLUT", the seventh, gets unit 1.
    for (size_t i = 0; i < kSamplerUnits.size(); ++i) sendInt(slot("inputImageTexture") + i, kSamplerUnits[i]);
}

void TavOperation2::autoSetInputAlphaUniform()
{
    sendPropertyOrParameter(slot("inputAlpha"), m_inputAlpha, 0.0f, QStringLiteral("inputAlpha"));
}

void TavOperation2::autoSetInputAlpha2Uniform()
{
    // The limit is -2 here, so negative values down to -2 are real settings: a property of -1 is
    // sent, whereas for inputAlpha it would count as unset.
    sendPropertyOrParameter(slot("inputAlpha2"), m_inputAlpha2, -2.0f, QStringLiteral("inputAlpha2"));
}

void TavOperation2::autoSetMaxAlphaUniform()
{
    sendPropertyOrParameter(slot("maxAlpha"), m_maxAlpha, 0.0f, QStringLiteral("maxAlpha"));
}

void TavOperation2::autoSetPatternOpacityUniform()
{
    sendPropertyOrParameter(slot("patternOpacity"), m_patternOpacity, 0.0f, QStringLiteral("patternOpacity"));
}

void TavOperation2::autoSetUniformColorForInputColor()
{
    // A negative red in m_inputColorPixel marks the property as unset. Then the parameter is
    // tried, and clear is sent when that is missing too, so this uniform is written in each case.
    TavColor color = TavColor::clear();
    if (m_inputColorPixel.r >= 0) color = m_inputColorPixel;
    else parameterColor(QStringLiteral("inputColor"), &color);
    sendVec3(slot("inputColor"), float(color.red()), float(color.green()), float(color.blue()));
}

// Prefers the property just as the input colour does, but sends nothing when neither colour is
// set; the uniform then keeps its earlier value.
void TavOperation2::autoSetUniformColorForName(const QString& name)
{
    TavColor color;
    if (m_inputColorPixel.r >= 0) setUniformColorForName(m_inputColorPixel, name);
    else if (parameterColor(name, &color)) setUniformColorForName(color, name);
}

void TavOperation2::autoSetGlazingUniform()
{
    sendFloat(slot("glazing"), m_glazing);
}

float TavOperation2::contrastSlant(float contrast)
{
    const double c = double(contrast) + 1.0;
    return float(c > 1.0 ? std::tan(c * 3.14159 * 0.25) : c);
}

void TavOperation2::autoSetGeneralBrightnessContrastUniforms()
{
    sendInt(slot("patternOverrideStampBriCon"), m_patternOverrideStampBriCon ? 1 : 0);
    sendFloat(slot("brightness"), m_brightness);
    sendFloat(slot("contrastSlant"), contrastSlant(m_contrast));
}

void TavOperation2::autoSetEmbossUniforms()
{
    sendFloat(slot("emboss"), m_emboss);
    sendFloat(slot("patternEmboss"), m_patternEmboss);
}

void TavOperation2::autoSetHardEdgeUniform()
{
    // The threshold is 1 when hard edges are off, and it is sent either way, so a lower one from
    // an earlier draw does not linger. With hard edges, a diameter of 0 or more means a drawn
    // circle and takes precedence over the scaled-down stamp.
    float threshold = 1.0f;
    if (m_hardEdges) threshold = m_drawCircleDiameter >= 0 ? 0.1f : (m_stampScaledDown ? 0.01f : 0.5f);
    sendFloat(slot("hardEdgesThreshold"), threshold);
}

void TavOperation2::autoSetApplyInputColorUniform()
{
    sendInt(slot("applyInputColor"), m_applyInputColor ? 1 : 0);
}

void TavOperation2::autoSetBlendEachStampAndModeUniform()
{
    sendInt(slot("blendEachStamp"), m_blendEachStamp ? 1 : 0);
    sendInt(slot("blendMode"), m_blendMode);
}

void TavOperation2::autoSetUnpackInput1Uniform()
{
    // Without an input 1 this sends 0; the null test comes before the storage is asked.
    sendInt(slot("unpackInput1"), m_inputStorage1 && m_inputStorage1->halfPacked() ? 1 : 0);
}

void TavOperation2::autoSetPackOutputUniform()
{
    // processGPU() marks the output storage with the same packOutput() after the draw, so what the
    // shader is told and what the storage records agree.
    sendInt(slot("packOutput"), packOutput() ? 1 : 0);
}

void TavOperation2::autoSetGradationUniform()
{
    // A negative gradation means none is set, and then none of the four uniforms is touched.
    if (m_gradation < 0) return;
    sendFloat(slot("gradation"), m_gradation);
    sendFloat(slot("gradationAngle"), m_gradationAngle);
    sendFloat(slot("gradationLength"), m_gradationLength);
    sendVec2(slot("gradationCenter"), float(m_gradationCenter.x), float(m_gradationCenter.y));
}

void TavOperation2::autoSetDrawPatternUniforms()
{
    // The width goes out even when it is 0, because it is also the switch for the pattern; the
    // remaining values matter only when there is one.
    sendInt(slot("patternWidth"), m_patternWidth);
    if (m_patternWidth > 0) {
        autoSetPatternOpacityUniform();
        sendInt(slot("patternBlending"), m_patternBlending);
        sendInt(slot("patternHeight"), m_patternHeight);
        sendInt(slot("patternInvert"), m_patternInvert ? 1 : 0);
        sendFloat(slot("patternScale"), m_patternScale);
        sendFloat(slot("patternAngle"), m_patternAngle);
        sendFloat(slot("patternBrightness"), m_patternBrightness);
        sendVec2(slot("patternOffset"), float(m_patternOffset.x), float(m_patternOffset.y));
        sendFloat(slot("patternContrastSlant"), contrastSlant(m_patternContrast));
    }
    // Patterns and the aux modes from 2 up both need the place of the tile in the document. The
    // values come from fillOutputStorageDetails(), so an operation using them has to answer
    // needsOutputStorageDetails() with true.
    if (m_patternWidth > 0 || m_auxMode >= 2) autoSetTileDetails();
}

void TavOperation2::autoSetDrawAuxUniforms()
{
    sendInt(slot("auxMode"), m_auxMode);
    // Modes below 2 need no aux geometry; the mode itself has been sent, so the shader still
    // learns about it.
    if (m_auxMode < 2) return;
    // NaN marks an unset angle, as 0 and negative angles are valid ones.
    if (!std::isnan(m_rotatingAngle)) sendFloat(slot("rotatingAngle"), m_rotatingAngle);
    sendVec2(slot("movementVector"), float(m_movementVector.x), float(m_movementVector.y));
    sendVec2(slot("auxSize"), float(m_auxSize.width), float(m_auxSize.height));
    sendVec2(slot("stampLocation"), float(m_stampLocation.x), float(m_stampLocation.y));
    sendFloat(slot("auxScale"), m_auxScale);
    sendFloat(slot("auxStampAngle"), m_auxStampAngle);
    // A ratio of (0, 0) stands for unset and is not sent.
    if (m_auxTextureRatio != TavPoint::zero())
        sendVec2(slot("auxTextureRatio"), float(m_auxTextureRatio.x), float(m_auxTextureRatio.y));
    sendVec2(slot("auxOffset"), float(m_auxOffset.x), float(m_auxOffset.y));
    sendInt(slot("auxBlending"), m_auxBlending);
    sendFloat(slot("auxFlow"), m_auxFlow);
    sendInt(slot("auxJitterCount"), m_auxJitterCount);
    // Entry i - 1 of the aux array feeds "moreAuxData<i>" (at most nine). A copy the array has no
    // entry for gets (0, 0, 0), never a value left over from an earlier dab.
    const int copies = std::min(m_auxJitterCount - 1, 9);
    // The stamp itself is counted in m_auxJitterCount: a count of 4 sends copies 1 to 3, 12 is cut
    // to nine copies, and 0 or 1 sends none.
    for (int i = 1; i <= copies; ++i) {
        float angle = 0.0f;
        TavPoint offset = TavPoint::zero();
        if (i <= m_auxArray.size()) {
            const QVariantList entry = m_auxArray.at(i - 1).toList();
            // An entry holds the offset first and the angle second. value() returns an invalid
            // variant for a position the list does not have, so a short entry gives angle 0
            // instead of an out-of-range access.
            offset = tavbezier::CGPointValue(entry.value(0));
            angle = entry.value(1).toFloat();
        }
        setUniformVec3V1V2V3ForName(angle, float(offset.x), float(offset.y), QStringLiteral("moreAuxData%1").arg(i));
    }
}

void TavOperation2::autoSetTileDetails()
{
    // The shader takes whole document units, so fractions of the tile origin are cut off here.
    sendInt(slot("tileOriginXDocSpace"), truncatedInt(m_outputTileRect.origin.x));
    sendInt(slot("tileOriginYDocSpace"), truncatedInt(m_outputTileRect.origin.y));
    sendInt(slot("tileSizeDocSpace"), m_tileSizeDocSpace);
}

void TavOperation2::autoSetDrawCircleUniforms()
{
    sendVec2(slot("drawTileOrigin"), float(m_outputUntrimmedRect.origin.x), float(m_outputUntrimmedRect.origin.y));
    if (m_drawCircleDiameter < 0) {
        // A negative diameter turns the circle off, and that has to be sent: programs are shared,
        // and the diameter of an earlier circle would otherwise still be in place. The other
        // circle values are left as they were.
        sendFloat(slot("drawCircleDiameter"), -1.0f);
        return;
    }
    sendFloat(slot("drawCircleDiameter"), m_drawCircleDiameter);
    sendVec2(slot("drawCircleCenter"), float(m_drawCircleCenter.x), float(m_drawCircleCenter.y));
    sendFloat(slot("drawCircleHardness"), m_drawCircleHardness);
    sendFloat(slot("drawCircleEdgeSoftness"), m_drawCircleEdgeSoftness);
    sendFloat(slot("drawCircleSqueeze"), m_drawCircleSqueeze);
    sendFloat(slot("drawCircleTiltScale"), m_drawCircleTiltScale);
    sendFloat(slot("drawCircleTiltAngle"), m_drawCircleTiltAngle);
}

void TavOperation2::autoSetDrawStampSizeUniforms()
{
    sendVec2(slot("stampSize"), float(m_stampSize.width), float(m_stampSize.height));
    sendFloat(slot("drawCircleAngle"), m_drawCircleAngle);
    sendFloat(slot("drawCircleRandomSeed"), m_drawCircleRandomSeed);
}

void TavOperation2::autoSetDitherUniforms()
{
    // Both uniforms are sent in each case, with strength 0 when neither property nor parameter is
    // set, so dithering from an earlier pass cannot carry over. The seed is drawn anew for each
    // call, which gives each pass its own noise.
    float seed = 0.0f, strength = 0.0f;
    if (m_ditherStrength >= 0) {
        seed = TavProcessRandom::randomFraction();
        strength = m_ditherStrength;
    } else if (m_parameters->contains(QStringLiteral("ditherStrength"))) {
        seed = TavProcessRandom::randomFraction();
        strength = m_parameters->value(QStringLiteral("ditherStrength")).toFloat();
    }
    sendFloat(slot("ditherSeed"), seed);
    sendFloat(slot("ditherStrength"), strength);
}

void TavOperation2::autoSetTextureSize()
{
    setUniformIntForName(truncatedInt(m_outputSize.width), QStringLiteral("textureWidth"));
    setUniformIntForName(truncatedInt(m_outputSize.height), QStringLiteral("textureHeight"));
}

void TavOperation2::setTextureUniforms()
{
    // The geometry was read from the storages by fillOutputStorageDetails() earlier in the pass.
    // It is sent as whole numbers, so fractions of a document unit are lost.
    const std::pair<const char*, double> geometry[] = {
        {"textureWidthDocSpace", m_outputTileRect.size.width},
        {"textureHeightDocSpace", m_outputTileRect.size.height},
        {"inputTileOriginXDocSpace", m_inputTileRect.origin.x},
        {"inputTileOriginYDocSpace", m_inputTileRect.origin.y},
        {"inputTextureWidthDocSpace", m_inputTileRect.size.width},
        {"inputTextureHeightDocSpace", m_inputTileRect.size.height},
        {"tileOriginXDocSpace", m_outputTileRect.origin.x},
        {"tileOriginYDocSpace", m_outputTileRect.origin.y},
        {"textureWidth", m_outputSize.width},
        {"textureHeight", m_outputSize.height}};
    for (const auto& [name, value] : geometry) setUniformIntForName(truncatedInt(value), QLatin1String(name));
    // These come from the parameters rather than the storages; one that is missing is sent as 0.
    for (const char* name : {"imageWidth", "imageHeight", "layerWidth", "layerHeight", "layerOriginX", "layerOriginY"})
        setUniformIntForName(parameterInt(QLatin1String(name)), QLatin1String(name));
    const QString randomSeed = QStringLiteral("randomSeed");
    // A seed given as a parameter makes the result repeatable. Without one, each pass gets a fresh
    // random value.
    setUniformFloatForName(m_parameters->contains(randomSeed) ? m_parameters->value(randomSeed).toFloat()
                                                              : TavProcessRandom::randomFraction(),
                           randomSeed);
    if (processingPhases() > 1) setUniformIntForName(parameterInt(QStringLiteral("phase")), QStringLiteral("phase"));
}

// ------------------------------------------------------------------------------------------
// Levels and inputs

double TavOperation2::valueForMipmapLevel(double value, int level)
{
    // Level 1 is full size and each further level halves the value: 100 becomes 50 at level 2 and
    // 25 at level 3. Levels of 0 and below count as 1.
    return std::ldexp(value, -std::max(level - 1, 0));
}

TavPoint TavOperation2::pointForMipmapLevel(TavPoint point, int level)
{
    return {valueForMipmapLevel(point.x, level), valueForMipmapLevel(point.y, level)};
}

int TavOperation2::mipmapLevelOfInputStorage() const
{
    // Without a storage the level counts as 1, for which valueForMipmapLevel() changes nothing.
    return m_inputStorage1 ? m_inputStorage1->level() : 1;
}

int TavOperation2::mipmapLevelOfOutputStorage() const
{
    return m_outputStorage ? m_outputStorage->level() : 1;
}

// Asks the graph, not the storages: an operation without a node answers false even when
// m_inputStorage2 is set, and a node with two inputs answers true while that storage is still
// null.
bool TavOperation2::hasTwoInputs() const
{
    const std::shared_ptr<TavNode3> owner = m_node.lock();
    return owner && owner->hasTwoOrMoreChildren();
}

// ------------------------------------------------------------------------------------------
// Processing

namespace {
std::optional<bool>& chosenCPURowsPreference()
{
    // A function-local static is created on first use, so the preference can be read or set even
    // while other statics are being initialised.
    static std::optional<bool> chosen;
    return chosen;
}
}  // namespace

bool TavOperation2::cpuRowsPreferred()
{
    const std::optional<bool>& chosen = chosenCPURowsPreference();
    // An explicit choice wins, including an explicit false; only when none was made does the
    // device decide.
    return chosen ? *chosen : TavGPUContext::deviceRastersOnCPU();
}

// Applies to the whole process. Passing std::nullopt gives the decision back to the device.
void TavOperation2::setCPURowsPreferred(std::optional<bool> preferred)
{
    chosenCPURowsPreference() = preferred;
}

int64_t TavOperation2::cpuPassFormat(int /*pass*/) const
{
    return m_outputStorage ? m_outputStorage->format() : 5;
}

// Only names the mode; nothing is drawn or changed here. The order of the tests matters, as an
// operation that cannot use the GPU answers CPU even without an input.
int TavOperation2::processingMode() const
{
    if (!m_gpuProgram || !allowGPUProcessing()) return kModeCPU;
    if (!m_inputStorage1) return kModeClear;
    if (!hasTwoInputs())
        return m_inputStorage1->isEmpty() && m_dontProcessPlainSingleInput1 ? kModePassInput1 : kModeGPU;
    // A missing input 2 and an empty one are treated alike. Input 1 is then passed on when the
    // operation asks for that or when input 1 is empty too. With content in input 1, an empty
    // input 2 and the flag off, the pass still runs on the GPU.
    const bool input2Plain = !m_inputStorage2 || m_inputStorage2->isEmpty();
    return input2Plain && (m_dontProcessPlainInput2 || m_inputStorage1->isEmpty()) ? kModePassInput1 : kModeGPU;
}

void TavOperation2::process()
{
    // processOnlyDocumentRect() repeats this test to know which way a pass will go, so both have
    // to change together.
    if (isGPUProcessingAvailable() && allowGPUProcessing() && !m_forceCPUProcessing) {
        processGPU();
        return;
    }
    // A false answer ends the pass: neither the CPU work nor postProcessCPU() runs.
    if (!preProcessCPU()) return;
    processCPU();
    postProcessCPU();
}

void TavOperation2::processCPU()
{
    // The shared row code needs both storages and a kernel for this pair of formats.
    // m_cpuRowsDocumentArea limits it to part of the output when processOnlyDocumentRect() has set
    // it.
    if (m_inputStorage1 && m_outputStorage && hasCPURowsForFormats(m_inputStorage1->format(), m_outputStorage->format())) {
        TavCPURows::run(*this, m_cpuRowsDocumentArea);
        return;
    }
    throw TavUnimplemented(("processCPU: in " + className()).toStdString());
}

void TavOperation2::halfPackInputs()
{
    // Packing changes no pixel value on this platform: packing an input only marks it packed.
    const auto pack = [](const StorageRef& input) {
        // Just storages of format 6 that are not marked yet are touched, so repeated passes over
        // the same input change nothing.
        if (input && !input->halfPacked() && input->format() == 6) input->setHalfPacked(true);
    };
    if (needsPackedInput1()) pack(m_inputStorage1);
    if (needsPackedInput2()) pack(m_inputStorage2);
}

// Rounds outwards, so pixels touched only in part are included. With 256 pixels placed over 1024
// document units from x 512, the document range 600 to 610 becomes 22 to 24.5 and is widened to
// pixels 22 to 25. The result is not clamped to the output, which the caller has to do, and the
// output must have a placed area that is not empty.
TavRect TavOperation2::outputPixelsOverDocumentRect(const TavRect& documentRect) const
{
    const TavRect placed = m_outputStorage->untrimmedRectInDocumentSpace();
    const double scaleX = m_outputStorage->width() / placed.width();
    const double scaleY = m_outputStorage->height() / placed.height();
    const double x0 = std::floor((documentRect.minX() - placed.minX()) * scaleX);
    const double y0 = std::floor((documentRect.minY() - placed.minY()) * scaleY);
    const double x1 = std::ceil((documentRect.maxX() - placed.minX()) * scaleX);
    const double y1 = std::ceil((documentRect.maxY() - placed.minY()) * scaleY);
    return TavRect(x0, y0, x1 - x0, y1 - y0);
}

// Processes the part of the output over a document area where that is possible, and the whole
// output otherwise, so callers must not count on the pixels outside the area being left alone.
void TavOperation2::processOnlyDocumentRect(const TavRect& documentRect)
{
    const TavRect whole = m_inputRect;
    const TavRect part = outputPixelsOverDocumentRect(documentRect).intersection(whole);
    const bool onGPU = isGPUProcessingAvailable() && allowGPUProcessing() && !m_forceCPUProcessing;
    if (!onGPU) {
        // CPU rows keep to the area; the other CPU kernels draw everything.
        struct Forget {
            // The area is forgotten when the scope ends, even through an exception; a leftover
            // would limit the next full CPU pass to this area.
            std::optional<TavRect>& area;
            ~Forget() { area.reset(); }
        } forget{m_cpuRowsDocumentArea};
        m_cpuRowsDocumentArea = documentRect;
        process();
        return;
    }
    // The whole rect is drawn when the part is no smaller, when the area misses the rect, or when
    // the caller has set corner or texture points of its own, which a cut-down rect would no
    // longer fit.
    if (part == whole || part.isNull() || m_aInputPointsUsed || m_aTexturePointsUsed) {
        process();
        return;
    }
    // Put back even when the pass throws: later passes draw their whole rects again.
    struct Restore {
        // Holds a reference to the operation and a copy of the rect, so the destructor can put
        // both members back however the scope is left.
        TavOperation2& operation;
        TavRect whole;
        ~Restore()
        {
            operation.m_aTexturePointsUsed = false;
            operation.m_inputRect = whole;
        }
    } restore{*this, whole};
    m_inputRect = part;
    // The texture points are cut in the same proportion as the rect. Without them the complete
    // input would be squeezed into the smaller part.
    m_aTexturePoints = TavPassQuad::texturePointsOfPart(whole, part);
    m_aTexturePointsUsed = true;
    process();
}

void TavOperation2::processGPU()
{
    // The checks come before storages are loaded or GL state is changed, so a refused pass leaves
    // both as they were.
    if (!isUsable())
        throw TavException("Unusable operation",
                           QStringLiteral("%1 (%2): its shader program did not compile or link")
                               .arg(m_name, className())
                               .toStdString());
    if (!m_outputStorage)
        throw TavException("No output storage", (m_name + QStringLiteral(": a GPU pass needs an output")).toStdString());

    // Comes before the uniforms, because autoSetUnpackInput1Uniform() reads the mark that this
    // sets on input 1.
    halfPackInputs();
    // Set before the loads below, so the table is resident for this pass too.
    if (needsPigmentLUT()) m_pigmentLUTStorage = TavPigmentLUT::pigmentLUTStorage();
    for (const StorageRef* storage : {&m_inputStorage1, &m_inputStorage2, &m_auxStorages[0], &m_auxStorages[1],
                                      &m_auxStorages[2], &m_auxStorages[3], &m_pigmentLUTStorage})
        if (*storage) (*storage)->loadToVRAMForReadingAndWriting();
    // Comes after the inputs are loaded: the output may be loaded for writing alone, and when it
    // is also an input its pixels have to be in place first.
    prepareOutput();

    // The lists hold pointers to the members, so that an input which is also the output can be
    // exchanged for a copy where bindTextures() will look for it.
    std::initializer_list<StorageRef*> sampled = {&m_inputStorage2, &m_auxStorages[0], &m_auxStorages[1],
                                                  &m_auxStorages[2], &m_auxStorages[3]};
    std::initializer_list<StorageRef*> sampledWithInput1 = {&m_inputStorage1, &m_inputStorage2, &m_auxStorages[0],
                                                            &m_auxStorages[1], &m_auxStorages[2], &m_auxStorages[3]};
    // Has to live until after the draw, as bindTextures() works with the copies. Input 1 joins the
    // check only when the shader samples it.
    const TavOutputAliasCopies copies(m_outputStorage, samplesInput1() ? sampledWithInput1 : sampled);

    TavGPUContext::useContext();
    // Input and output rect are joined when the operation insists on covering the output, even if
    // the input is smaller.
    const TavRect drawRect = forceProcessingWholeOutput() ? m_inputRect.unionWith(m_outputRect) : m_inputRect;
    // Before setUniforms(), which may send the tile rects and sizes that are filled in here.
    if (needsOutputStorageDetails()) fillOutputStorageDetails();

    // From here on the senders reach this program. It also has to be active before setUniforms(),
    // because plain glUniform calls write into the program in use.
    m_currentProgram = m_gpuProgram;
    TavGPUContext::setActiveShaderProgram(m_currentProgram);
    bindFramebuffer();
    bindTextures();
    setUniforms();
    drawQuad(drawRect);
    // Set after the draw, so a pass that throws earlier does not change how the output's pixels
    // are to be read.
    m_outputStorage->setHalfPacked(packOutput());
}

namespace {

std::optional<TavRect>& processingClipArea()
{
    // One clip for the whole process: it applies to each following pass that honours it, until it
    // is replaced or reset with std::nullopt.
    static std::optional<TavRect> area;
    return area;
}

}  // namespace

const std::optional<TavRect>& TavOperation2::processingClip() { return processingClipArea(); }

void TavOperation2::setProcessingClip(const std::optional<TavRect>& documentArea) { processingClipArea() = documentArea; }

std::optional<std::array<int, 4>> TavOperation2::clippedOutputPixels() const
{
    const std::optional<TavRect>& clip = processingClip();
    // std::nullopt means draw without a clip. An operation that belongs to no node ignores the
    // clip unless m_keepsToProcessingClip is set, so work outside the graph still fills its
    // output.
    if (!clip || !m_outputStorage || !(m_keepsToProcessingClip || !m_node.expired())) return std::nullopt;
    const TavRect placed = m_outputStorage->untrimmedRectInDocumentSpace();
    if (placed.isEmpty()) return std::nullopt;
    const int width = m_outputStorage->width(), height = m_outputStorage->height();
    const TavRect shown = clip->intersection(placed);
    // An output wholly outside the clip gets a box of size zero, not std::nullopt: the scissor
    // then lets no pixel through, while std::nullopt would draw all of them.
    if (shown.isNull()) return std::array<int, 4>{0, 0, 0, 0};
    // Document units per output pixel; the pixel around the area covers rounding.
    const double scaleX = placed.width() / width, scaleY = placed.height() / height;
    // With 256 pixels over 1024 document units from 0, one pixel is 4 units. A clip from 100 to
    // 200 gives 25 to 50, widened by one pixel to 24 and 51, so the box is 27 wide. The clamps
    // keep it inside the output, and the lower bound x0 for x1 keeps the width from going
    // negative.
    const int x0 = std::clamp(int(std::floor((shown.minX() - placed.minX()) / scaleX)) - 1, 0, width);
    const int y0 = std::clamp(int(std::floor((shown.minY() - placed.minY()) / scaleY)) - 1, 0, height);
    const int x1 = std::clamp(int(std::ceil((shown.maxX() - placed.minX()) / scaleX)) + 1, x0, width);
    const int y1 = std::clamp(int(std::ceil((shown.maxY() - placed.minY()) / scaleY)) + 1, y0, height);
    return std::array<int, 4>{x0, y0, x1 - x0, y1 - y0};
}

void TavOperation2::prepareOutput()
{
    TavStorage2& output = *m_outputStorage;
    const TavRect whole(0, 0, output.width(), output.height());
    const std::optional<std::array<int, 4>> clipped = clippedOutputPixels();
    // A clip box that covers the full output is no restriction, so such a pass can still count as
    // overwriting everything.
    const bool clippedToPart = clipped && std::array<int, 4>{0, 0, output.width(), output.height()} != *clipped;
    // A blended pass reads what it draws over.
    const bool overwritesAll = !m_aInputPointsUsed && !m_glBlending && m_inputRect.containsRect(whole) && m_outputRect == whole &&
                               output.isFullyVisible() && !clippedToPart;
    // Old pixels need not be brought in when each of them will be replaced. If a condition above
    // were dropped, pixels that the draw does not reach could end up undefined.
    if (overwritesAll) output.loadToVRAMForWriting();
    else output.loadToVRAMForReadingAndWriting();
    // After the draw the storage holds real pixels, so it must no longer pass for a plain one,
    // which processingMode() would let operations skip.
    output.markNotPlain();
}

void TavOperation2::fillOutputStorageDetails()
{
    // Without an input 1 the input geometry is sent as zeros instead of keeping the rect of an
    // earlier pass.
    m_inputTileRect = m_inputStorage1 ? m_inputStorage1->untrimmedRectInDocumentSpace() : TavRect::zero();
    // A rect set by the caller takes precedence over the place of the storage, and a null one
    // means none was set.
    m_outputTileRect =
        m_outputUntrimmedRect.isNull() ? m_outputStorage->untrimmedRectInDocumentSpace() : m_outputUntrimmedRect;
    m_outputSize = m_outputStorage->size();
    // Only the width is kept as the tile size, so a shader that uses it for both directions takes
    // the tile to be square.
    m_tileSizeDocSpace = truncatedInt(m_outputTileRect.size.width);
}

void TavOperation2::bindFramebuffer()
{
    TavGPUContext::sharedContext().bindFramebufferWithSizeWithTexture(
        m_outputStorage->framebuffer(), m_outputStorage->size(), m_outputStorage->texture());
}

void TavOperation2::bindTextures()
{
    TavGPUContext& context = TavGPUContext::sharedContext();
    // Each input can have a filter of its own; 0 or less means the common filter of the operation.
    const auto filter = [this](int slotFilter) { return slotFilter > 0 ? slotFilter : m_filtering; };
    // The pass only samples its inputs, so a RAM copy the CPU draws into stays with them.
    const auto bindInput = [&context](const TavStorage2& input, GLenum unit, GLint inputFilter) {
        context.bindGLTextureInUnitMinFilterMagFilterWithClamp(input.textureToRead(), unit, inputFilter, inputFilter, GL_CLAMP_TO_EDGE);
    };
    // The pass would read the framebuffer it draws into; processGPU() hands such inputs a copy.
    const auto assertNotOutput = [this](const StorageRef& input) {
        Q_ASSERT_X(!input || input != m_outputStorage, "TavOperation2::bindTextures", "input is the output");
        Q_UNUSED(input);
    };

    if (samplesInput1()) {
        assertNotOutput(m_inputStorage1);
        const GLint input1Filter = filter(m_filtering1);
        // With no input 1 the unit is bound to texture 0, so the shader cannot sample a texture
        // left there by an earlier pass.
        if (m_inputStorage1)
            bindInput(*m_inputStorage1, kUnitInput1, input1Filter);
        else
            context.bindGLTextureInUnitMinFilterMagFilterWithClamp(0, kUnitInput1, input1Filter, input1Filter,
                                                                   GL_CLAMP_TO_EDGE);
    }
    for (size_t i = 0; i < m_auxStorages.size(); ++i) {
        // A missing aux storage leaves its unit as it was. The shader must not sample that unit,
        // which the aux mode uniform can tell it.
        if (!m_auxStorages[i]) continue;
        assertNotOutput(m_auxStorages[i]);
        bindInput(*m_auxStorages[i], kUnitAux1 + GLenum(i), filter(m_auxFilterings[i]));
    }
    // The table is always read with linear filtering, whatever the operation's filter is, so
    // colours between two entries are interpolated.
    if (m_pigmentLUTStorage) bindInput(*m_pigmentLUTStorage, kUnitPigmentLUT, GL_LINEAR);
    assertNotOutput(m_inputStorage2);
    if (m_inputStorage2) {
        bindInput(*m_inputStorage2, kUnitInput2, filter(m_filtering2));
    } else {
        context.bindGLTextureInUnitMinFilterMagFilterWithClamp(dummyInput2Texture(), kUnitInput2, m_filtering,
                                                               m_filtering, GL_CLAMP_TO_EDGE);
    }
}

bool TavOperation2::trimsToOutputTexture() const
{
    // Corners given by the caller already say where the pixels go, so they are not trimmed.
    if (m_aInputPointsUsed) return false;
    // Otherwise only full-size outputs that are not aux are trimmed to their used part of the
    // texture, unless the storage demands it. Reduced levels are drawn over the full texture.
    return m_outputStorage->forceGPUOperationTextureTrim() ||
           (!m_outputStorage->isAux() && m_outputStorage->level() == 1);
}

void TavOperation2::drawQuad(const TavRect& drawRect)
{
    const std::optional<Corners> texturePoints =
        m_aTexturePointsUsed ? std::optional<Corners>(m_aTexturePoints) : std::nullopt;
    // With corner points set, drawRect plays no part and no trimming is handed over; texture
    // points apply in both cases.
    const TavPassQuad quad =
        m_aInputPointsUsed
            ? TavPassQuad::forPoints(m_aInputPoints, m_outputRect, texturePoints)
            : TavPassQuad::forRect(drawRect, m_outputRect,
                                   trimsToOutputTexture() ? std::optional<TavRect>(m_outputStorage->textureCoords())
                                                          : std::nullopt,
                                   texturePoints);
    // Kept in members because glVertexAttribPointer stores only the address. The arrays must stay
    // alive and unchanged until glDrawArrays below has read them.
    m_positions = quad.positions;
    m_textureCoordinates = quad.textureCoordinates;
    m_outputCoordinates = quad.outputCoordinates;

    // Client-side arrays: GL reads them during the draw call, no buffer object is bound.
    TavGLFunctions& gl = TavGPUContext::sharedContext().gl();
    const auto attach = [&gl](GLint location, const std::array<float, 8>& vertices) {
        // Eight floats are four corners of two numbers each, tightly packed. A negative location
        // belongs to an attribute that the program does not use.
        if (location >= 0) gl.glVertexAttribPointer(GLuint(location), 2, GL_FLOAT, GL_FALSE, 0, vertices.data());
    };
    attach(m_positionAttribute, m_positions);
    attach(m_textureCoordinate2Attribute, m_textureCoordinates);
    // With a single input, both coordinate attributes get the same values, so a one-input shader
    // sees its texture coordinates. With an input 2, the first set runs over the output instead.
    attach(m_textureCoordinateAttribute, m_inputStorage2 ? m_outputCoordinates : m_textureCoordinates);

    if (m_glBlending) {
        gl.glEnable(GL_BLEND);
        // Colour is weighted by the source alpha, so the shader has to deliver colour that is not
        // multiplied by it. Alpha uses a factor of one: 0.5 drawn over 0.5 gives 0.5 + 0.5 × 0.5 =
        // 0.75, where the colour factors would give 0.5.
        gl.glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        gl.glBlendEquation(GL_FUNC_ADD);
    }
    // Output rows run from the texture's first row, as the framebuffer's do.
    const std::optional<std::array<int, 4>> clipped = clippedOutputPixels();
    // This is the same box that prepareOutput() tested. The clip must not change between the two,
    // or an output loaded for writing alone would be drawn only in part.
    if (clipped) {
        gl.glEnable(GL_SCISSOR_TEST);
        gl.glScissor((*clipped)[0], (*clipped)[1], (*clipped)[2], (*clipped)[3]);
    }
    gl.glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    // Scissor and blending are context state that later draws would inherit, so each is switched
    // off again when this pass switched it on.
    if (clipped) gl.glDisable(GL_SCISSOR_TEST);
    if (m_glBlending) gl.glDisable(GL_BLEND);
}
