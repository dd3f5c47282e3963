#pragma once
// The base of every pixel operation: up to four inputs and four aux storages in, one output
// storage out, run as one GPU quad pass or as a CPU kernel. Operations are configured through
// named parameters (also the names of their shader uniforms) and, for brush and stamp shaders,
// through typed properties that the base turns into uniforms. Main thread only.
//
// Operations are made with createOperation<T>() (or by name through TavOperationRegistry), which
// runs the virtual init() after construction: a subclass keeps its constructor protected, makes
// TavOperation2 a friend, and in init() calls the base init(), declares its uniforms and then
// builds its program with one of the setGPUProgram… calls. Uniforms declared after that get no
// location.

#include "platform/TavColor.h"
#include "platform/TavGeometry.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <qopengl.h>

#include <array>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class TavGPUProgram;
class TavNode3;
struct TavCPURowPass;
class TavStorage2;

class TavOperation2 : public std::enable_shared_from_this<TavOperation2> {
public:
    using Factory = std::shared_ptr<TavOperation2> (*)();
    using Corners = std::array<TavPoint, 4>;
    using StorageRef = std::shared_ptr<TavStorage2>;

    // Processing modes: what the graph processor does with a node.
    enum ProcessingMode {
        kModeGPU = 0,
        kModeCPU = 1,
        kModePassInput1 = 2,
        kModePassInput2 = 3,
        kModeClear = 4,
        kModeLoadFromBuffer = 5,
        kModeMipmapFromLevelBelow = 6,
    };

    // Texture units of every pass.
    static constexpr GLenum kUnitPigmentLUT = GL_TEXTURE1;
    static constexpr GLenum kUnitInput1 = GL_TEXTURE2;
    static constexpr GLenum kUnitInput2 = GL_TEXTURE3;
    static constexpr GLenum kUnitAux1 = GL_TEXTURE4;

    // Standard shader texts; every prepared program is cached by its exact text.
    static const QString& vertexShader();
    static const QString& twoInputVertexShader();
    static const QString& passthroughFragmentShader();

    template <class T>
    static std::shared_ptr<T> createOperation()
    {
        std::shared_ptr<T> operation(new T());
        TavOperation2& base = *operation;
        base.m_factory = &createAsBase<T>;
        base.init();
        return operation;
    }
    template <class T>
    static std::shared_ptr<TavOperation2> createAsBase()
    {
        return createOperation<T>();
    }

    virtual ~TavOperation2();
    TavOperation2(const TavOperation2&) = delete;
    TavOperation2& operator=(const TavOperation2&) = delete;

    // A new operation of the same class, made with init(), sharing this one's parameter
    // dictionary, attribute and uniform declarations, inputs, output and program.
    std::shared_ptr<TavOperation2> copyWithZone() const;

    // --- Identity and graph ------------------------------------------------------------------
    const QString& name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }
    std::shared_ptr<TavNode3> node() const { return m_node.lock(); }
    void setNode(const std::shared_ptr<TavNode3>& node) { m_node = node; }
    // The class's own name, as exceptions and diagnostics show it.
    QString className() const;
    // The factory of the operation's class: two operations are of one class when they agree.
    Factory factory() const { return m_factory; }

    // --- Storages ----------------------------------------------------------------------------
    // The storage setters keep a slot that already holds the storage as it is: a pass drawn dab
    // after dab is handed the same tiles again and again, and each copy of a shared pointer counts
    // its reference up and the old one down, atomically.
    const StorageRef& inputStorage1() const { return m_inputStorage1; }
    void setInputStorage1(const StorageRef& s) { assignStorage(m_inputStorage1, s); }
    const StorageRef& inputStorage2() const { return m_inputStorage2; }
    void setInputStorage2(const StorageRef& s) { assignStorage(m_inputStorage2, s); }
    const StorageRef& inputStorage3() const { return m_inputStorage3; }
    void setInputStorage3(const StorageRef& s) { assignStorage(m_inputStorage3, s); }
    const StorageRef& inputStorage4() const { return m_inputStorage4; }
    void setInputStorage4(const StorageRef& s) { assignStorage(m_inputStorage4, s); }
    const StorageRef& outputStorage() const { return m_outputStorage; }
    void setOutputStorage(const StorageRef& s) { assignStorage(m_outputStorage, s); }
    const StorageRef& auxStorage() const { return m_auxStorages[0]; }
    void setAuxStorage(const StorageRef& s) { assignStorage(m_auxStorages[0], s); }
    const StorageRef& auxStorage2() const { return m_auxStorages[1]; }
    void setAuxStorage2(const StorageRef& s) { assignStorage(m_auxStorages[1], s); }
    const StorageRef& auxStorage3() const { return m_auxStorages[2]; }
    void setAuxStorage3(const StorageRef& s) { assignStorage(m_auxStorages[2], s); }
    const StorageRef& auxStorage4() const { return m_auxStorages[3]; }
    void setAuxStorage4(const StorageRef& s) { assignStorage(m_auxStorages[3], s); }
    const StorageRef& pigmentLUTStorage() const { return m_pigmentLUTStorage; }
    void setPigmentLUTStorage(const StorageRef& s) { m_pigmentLUTStorage = s; }
    const StorageRef& maskStorage() const { return m_maskStorage; }
    void setMaskStorage(const StorageRef& s) { m_maskStorage = s; }
    const StorageRef& plainStorage() const { return m_plainStorage; }
    void setPlainStorage(const StorageRef& s) { m_plainStorage = s; }
    const std::vector<StorageRef>& fullSizeStorages() const { return m_fullSizeStorages; }
    void setFullSizeStorages(std::vector<StorageRef> storages) { m_fullSizeStorages = std::move(storages); }
    int fullSizeStoragesLevel() const { return m_fullSizeStoragesLevel; }
    void setFullSizeStoragesLevel(int level) { m_fullSizeStoragesLevel = level; }
    // Ends every full-size storage and forgets them.
    void cleanupFullSizeStorages();

    // --- Parameters, attributes, uniforms ----------------------------------------------------
    // The dictionary itself; copies of the operation share it.
    QVariantMap& parameters() { return *m_parameters; }
    const QVariantMap& parameters() const { return *m_parameters; }
    void setParameterForName(const QVariant& value, const QString& name) { m_parameters->insert(name, value); }
    // Adopts the given dictionary; nullptr empties the current one (copies sharing it see that).
    void setParameters(std::shared_ptr<QVariantMap> parameters);

    void addUniform(const QString& name) { m_uniforms->append(name); }
    const QStringList& uniforms() const { return *m_uniforms; }
    void addAttribute(const QString& name);
    // The attribute's location after program set-up (0 before, and for unknown names).
    int getAttribute(const QString& name) const;
    void addTextureUniforms();
    void addDrawCircleUniforms();

    const std::shared_ptr<TavGPUProgram>& gpuProgram() const { return m_gpuProgram; }
    void setGpuProgram(const std::shared_ptr<TavGPUProgram>& program) { m_gpuProgram = program; }
    const std::shared_ptr<TavGPUProgram>& currentProgram() const { return m_currentProgram; }
    void setCurrentProgram(const std::shared_ptr<TavGPUProgram>& program) { m_currentProgram = program; }
    // False when the operation's program failed to compile or link: process() then throws
    // rather than draw with it.
    bool isUsable() const;
    // True when the program was prepared to read the destination through framebuffer fetch:
    // input 1 is then the output itself and is neither bound nor copied.
    bool readsFramebuffer() const { return m_readsFramebuffer; }

    // Uniform setters by name, addressed to currentProgram(); undeclared names are ignored.
    void setUniformFloatForName(float value, const QString& name);
    void setUniformIntForName(int value, const QString& name);
    void setUniformPointForName(TavPoint value, const QString& name);
    void setUniformSizeForName(TavSize value, const QString& name);
    void setUniformVec3V1V2V3ForName(float v1, float v2, float v3, const QString& name);
    void setUniformColorForName(const TavColor& color, const QString& name);

    // --- Program set-up ----------------------------------------------------------------------
    void setGPUProgramWithFragmentShader(const QString& fragmentSource);
    void setGPUProgramWithVertexShader(const QString& vertexSource);
    void setGPUProgramWithVertexShaderFragmentShader(const QString& vertexSource, const QString& fragmentSource);
    // Blend operations build their program from a formula; the base has none.
    virtual void setGPUProgramWithBlendingFormula(const QString& formula);
    // The source with platform sections removed, libraries inserted and precision qualifiers
    // dropped; with framebuffer reads, the fetch sections and the extension line.
    static QString prepareFragmentShaderFrameStorageReadsAllowed(const QString& source, bool frameStorageReadsAllowed);
    // Links a program that is not linked yet, after declaring this operation's attributes to it.
    void initializeProgram(const std::shared_ptr<TavGPUProgram>& program);
    void updateCachedUniforms();

    // --- Pass geometry -----------------------------------------------------------------------
    TavRect inputRect() const { return m_inputRect; }
    void setInputRect(const TavRect& r) { m_inputRect = r; }
    TavRect outputRect() const { return m_outputRect; }
    void setOutputRect(const TavRect& r) { m_outputRect = r; }
    const Corners& aInputPoints() const { return m_aInputPoints; }
    void setAInputPoints(const Corners& points) { m_aInputPoints = points; }
    bool aInputPointsUsed() const { return m_aInputPointsUsed; }
    void setAInputPointsUsed(bool used) { m_aInputPointsUsed = used; }
    const Corners& aTexturePoints() const { return m_aTexturePoints; }
    void setATexturePoints(const Corners& points) { m_aTexturePoints = points; }
    bool aTexturePointsUsed() const { return m_aTexturePointsUsed; }
    void setATexturePointsUsed(bool used) { m_aTexturePointsUsed = used; }
    TavRect outputUntrimmedRect() const { return m_outputUntrimmedRect; }
    void setOutputUntrimmedRect(const TavRect& r) { m_outputUntrimmedRect = r; }
    TavRect inputTileRect() const { return m_inputTileRect; }
    void setInputTileRect(const TavRect& r) { m_inputTileRect = r; }
    TavRect outputTileRect() const { return m_outputTileRect; }
    void setOutputTileRect(const TavRect& r) { m_outputTileRect = r; }
    TavSize outputSize() const { return m_outputSize; }
    void setOutputSize(TavSize s) { m_outputSize = s; }
    int tileSizeDocSpace() const { return m_tileSizeDocSpace; }
    void setTileSizeDocSpace(int size) { m_tileSizeDocSpace = size; }
    int processinglevel() const { return m_processinglevel; }
    void setProcessinglevel(int level) { m_processinglevel = level; }
    // The vertex arrays of the last pass: positions, quad texture coordinates, output corners.
    const std::array<float, 8>& positions() const { return m_positions; }
    const std::array<float, 8>& textureCoordinates() const { return m_textureCoordinates; }
    const std::array<float, 8>& outputCoordinates() const { return m_outputCoordinates; }

    // --- Behaviour flags and filters ---------------------------------------------------------
    bool glBlending() const { return m_glBlending; }
    void setGlBlending(bool v) { m_glBlending = v; }
    bool dontProcessPlainSingleInput1() const { return m_dontProcessPlainSingleInput1; }
    void setDontProcessPlainSingleInput1(bool v) { m_dontProcessPlainSingleInput1 = v; }
    bool dontProcessPlainInput2() const { return m_dontProcessPlainInput2; }
    void setDontProcessPlainInput2(bool v) { m_dontProcessPlainInput2 = v; }
    bool forceProcessingGPUDiffRect() const { return m_forceProcessingGPUDiffRect; }
    void setForceProcessingGPUDiffRect(bool v) { m_forceProcessingGPUDiffRect = v; }
    bool forceCPUProcessing() const { return m_forceCPUProcessing; }
    void setForceCPUProcessing(bool v) { m_forceCPUProcessing = v; }
    bool forcePackOutput() const { return m_forcePackOutput; }
    void setForcePackOutput(bool v) { m_forcePackOutput = v; }
    int filtering() const { return m_filtering; }
    void setFiltering(int v) { m_filtering = v; }
    int filtering1() const { return m_filtering1; }
    void setFiltering1(int v) { m_filtering1 = v; }
    int filtering2() const { return m_filtering2; }
    void setFiltering2(int v) { m_filtering2 = v; }
    int auxFiltering() const { return m_auxFilterings[0]; }
    void setAuxFiltering(int v) { m_auxFilterings[0] = v; }
    int auxFiltering2() const { return m_auxFilterings[1]; }
    void setAuxFiltering2(int v) { m_auxFilterings[1] = v; }
    int auxFiltering3() const { return m_auxFilterings[2]; }
    void setAuxFiltering3(int v) { m_auxFilterings[2] = v; }
    int auxFiltering4() const { return m_auxFilterings[3]; }
    void setAuxFiltering4(int v) { m_auxFilterings[3] = v; }

    // --- Stamp and brush values (read by the auto-set uniform setters) -----------------------
    const TavColor& inputColorPixel() const { return m_inputColorPixel; }
    void setInputColorPixel(const TavColor& v) { m_inputColorPixel = v; }
    float inputAlpha() const { return m_inputAlpha; }
    void setInputAlpha(float v) { m_inputAlpha = v; }
    float inputAlpha2() const { return m_inputAlpha2; }
    void setInputAlpha2(float v) { m_inputAlpha2 = v; }
    float maxAlpha() const { return m_maxAlpha; }
    void setMaxAlpha(float v) { m_maxAlpha = v; }
    float glazing() const { return m_glazing; }
    void setGlazing(float v) { m_glazing = v; }
    float brightness() const { return m_brightness; }
    void setBrightness(float v) { m_brightness = v; }
    float contrast() const { return m_contrast; }
    void setContrast(float v) { m_contrast = v; }
    float ditherStrength() const { return m_ditherStrength; }
    void setDitherStrength(float v) { m_ditherStrength = v; }
    bool patternOverrideStampBriCon() const { return m_patternOverrideStampBriCon; }
    void setPatternOverrideStampBriCon(bool v) { m_patternOverrideStampBriCon = v; }
    bool applyInputColor() const { return m_applyInputColor; }
    void setApplyInputColor(bool v) { m_applyInputColor = v; }
    bool blendEachStamp() const { return m_blendEachStamp; }
    void setBlendEachStamp(bool v) { m_blendEachStamp = v; }
    int blendMode() const { return m_blendMode; }
    void setBlendMode(int v) { m_blendMode = v; }
    int patternWidth() const { return m_patternWidth; }
    void setPatternWidth(int v) { m_patternWidth = v; }
    int patternHeight() const { return m_patternHeight; }
    void setPatternHeight(int v) { m_patternHeight = v; }
    int patternBlending() const { return m_patternBlending; }
    void setPatternBlending(int v) { m_patternBlending = v; }
    float patternScale() const { return m_patternScale; }
    void setPatternScale(float v) { m_patternScale = v; }
    float patternAngle() const { return m_patternAngle; }
    void setPatternAngle(float v) { m_patternAngle = v; }
    float patternBrightness() const { return m_patternBrightness; }
    void setPatternBrightness(float v) { m_patternBrightness = v; }
    float patternContrast() const { return m_patternContrast; }
    void setPatternContrast(float v) { m_patternContrast = v; }
    float patternOpacity() const { return m_patternOpacity; }
    void setPatternOpacity(float v) { m_patternOpacity = v; }
    float patternEmboss() const { return m_patternEmboss; }
    void setPatternEmboss(float v) { m_patternEmboss = v; }
    float emboss() const { return m_emboss; }
    void setEmboss(float v) { m_emboss = v; }
    bool patternInvert() const { return m_patternInvert; }
    void setPatternInvert(bool v) { m_patternInvert = v; }
    const TavPoint& patternOffset() const { return m_patternOffset; }
    void setPatternOffset(const TavPoint& v) { m_patternOffset = v; }
    float gradation() const { return m_gradation; }
    void setGradation(float v) { m_gradation = v; }
    float gradationAngle() const { return m_gradationAngle; }
    void setGradationAngle(float v) { m_gradationAngle = v; }
    float gradationLength() const { return m_gradationLength; }
    void setGradationLength(float v) { m_gradationLength = v; }
    const TavPoint& gradationCenter() const { return m_gradationCenter; }
    void setGradationCenter(const TavPoint& v) { m_gradationCenter = v; }
    bool hardEdges() const { return m_hardEdges; }
    void setHardEdges(bool v) { m_hardEdges = v; }
    bool stampScaledDown() const { return m_stampScaledDown; }
    void setStampScaledDown(bool v) { m_stampScaledDown = v; }
    int auxMode() const { return m_auxMode; }
    void setAuxMode(int v) { m_auxMode = v; }
    int auxBlending() const { return m_auxBlending; }
    void setAuxBlending(int v) { m_auxBlending = v; }
    int auxJitterCount() const { return m_auxJitterCount; }
    void setAuxJitterCount(int v) { m_auxJitterCount = v; }
    float auxFlow() const { return m_auxFlow; }
    void setAuxFlow(float v) { m_auxFlow = v; }
    float auxScale() const { return m_auxScale; }
    void setAuxScale(float v) { m_auxScale = v; }
    float auxStampAngle() const { return m_auxStampAngle; }
    void setAuxStampAngle(float v) { m_auxStampAngle = v; }
    float rotatingAngle() const { return m_rotatingAngle; }
    void setRotatingAngle(float v) { m_rotatingAngle = v; }
    const TavPoint& movementVector() const { return m_movementVector; }
    void setMovementVector(const TavPoint& v) { m_movementVector = v; }
    const TavPoint& auxTextureRatio() const { return m_auxTextureRatio; }
    void setAuxTextureRatio(const TavPoint& v) { m_auxTextureRatio = v; }
    const TavPoint& auxOffset() const { return m_auxOffset; }
    void setAuxOffset(const TavPoint& v) { m_auxOffset = v; }
    const TavPoint& stampLocation() const { return m_stampLocation; }
    void setStampLocation(const TavPoint& v) { m_stampLocation = v; }
    const TavSize& auxSize() const { return m_auxSize; }
    void setAuxSize(const TavSize& v) { m_auxSize = v; }
    const QVariantList& auxArray() const { return m_auxArray; }
    void setAuxArray(const QVariantList& v) { m_auxArray = v; }
    const TavSize& stampSize() const { return m_stampSize; }
    void setStampSize(const TavSize& v) { m_stampSize = v; }
    float drawCircleDiameter() const { return m_drawCircleDiameter; }
    void setDrawCircleDiameter(float v) { m_drawCircleDiameter = v; }
    float drawCircleHardness() const { return m_drawCircleHardness; }
    void setDrawCircleHardness(float v) { m_drawCircleHardness = v; }
    float drawCircleEdgeSoftness() const { return m_drawCircleEdgeSoftness; }
    void setDrawCircleEdgeSoftness(float v) { m_drawCircleEdgeSoftness = v; }
    float drawCircleAngle() const { return m_drawCircleAngle; }
    void setDrawCircleAngle(float v) { m_drawCircleAngle = v; }
    float drawCircleSqueeze() const { return m_drawCircleSqueeze; }
    void setDrawCircleSqueeze(float v) { m_drawCircleSqueeze = v; }
    float drawCircleTiltScale() const { return m_drawCircleTiltScale; }
    void setDrawCircleTiltScale(float v) { m_drawCircleTiltScale = v; }
    float drawCircleTiltAngle() const { return m_drawCircleTiltAngle; }
    void setDrawCircleTiltAngle(float v) { m_drawCircleTiltAngle = v; }
    float drawCircleRandomSeed() const { return m_drawCircleRandomSeed; }
    void setDrawCircleRandomSeed(float v) { m_drawCircleRandomSeed = v; }
    const TavPoint& drawCircleCenter() const { return m_drawCircleCenter; }
    void setDrawCircleCenter(const TavPoint& v) { m_drawCircleCenter = v; }

    // --- Levels and inputs -------------------------------------------------------------------
    // Levels 0 and 1 are full size; level L > 1 is scaled by 2^-(L-1).
    static double valueForMipmapLevel(double value, int level);
    static TavPoint pointForMipmapLevel(TavPoint point, int level);
    int mipmapLevelOfInputStorage() const;
    int mipmapLevelOfOutputStorage() const;
    bool hasTwoInputs() const;
    bool isGPUProcessingAvailable() const { return m_gpuProgram != nullptr; }

    // --- Overridable behaviour ---------------------------------------------------------------
    virtual TavRect destRectFromRect(const TavRect& rect) const { return rect; }
    virtual TavRect sourceRectFromRectInLevel(const TavRect& rect, int /*level*/) const { return rect; }
    virtual TavRect processingRectFromRectInLevel(const TavRect& rect, int /*level*/) const { return rect; }
    virtual int processingPhases() const { return 1; }
    // The part (document space) of the processing rect of the output rect that phase must draw:
    // what the next phase reads, and the output rect in the last one. Every phase draws the
    // whole processing rect unless a kernel knows better.
    virtual TavRect phaseRectFromRectInLevel(const TavRect& rect, int /*phase*/, int level) const
    {
        return processingRectFromRectInLevel(rect, level);
    }
    virtual bool allowFramebufferRead() const { return false; }
    virtual bool needsOriginalStorageInAllPhases() const { return false; }
    virtual bool needsPigmentLUT() const { return false; }
    virtual int edgeMode() const { return 1; }
    virtual bool needsMaskBuffer() const { return false; }
    virtual bool needsOutputStorageDetails() const { return false; }
    virtual bool needsRGBAInput1() const { return false; }
    virtual bool needsRGBAOutput() const { return false; }
    virtual int fullOverlappedInputForLevel(int /*level*/) const { return -1; }
    virtual bool packOutput() const { return false; }
    virtual bool needsPackedInput1() const { return false; }
    virtual bool needsPackedInput2() const { return false; }
    virtual bool forceProcessingWholeOutput() const { return false; }
    virtual bool allowGPUProcessing() const { return true; }
    virtual bool allowCPUProcessing() const { return !m_gpuProgram; }
    virtual int processingMode() const;

    // --- CPU rows ----------------------------------------------------------------------------
    // An operation may give its work to the CPU as passes of rows (see TavCPURows) beside its GL
    // passes. The graph processor draws the rows instead of the GL passes where
    // drawsCPURowsForFormats() says so: where the GL draws on the processor and the operation has
    // rows for the formats of its input and output. On a real GPU the GL passes run. The rows of
    // all passes run in one process() call, with CPU processing forced.
    //
    // Whether there are rows for input 1 pixels of inputFormat into an output of outputFormat:
    // none by default.
    virtual bool hasCPURowsForFormats(int64_t /*inputFormat*/, int64_t /*outputFormat*/) const { return false; }
    // The passes of this run, asked with the storages in their slots: 1 by default.
    virtual int cpuRowPasses() const { return 1; }
    // The pixel format of the target of pass (1 … cpuRowPasses() − 1): the output's by default.
    virtual int64_t cpuPassFormat(int /*pass*/) const;
    // Once per run, on the calling thread, before the first row: reads the parameters and builds
    // the tables the rows share. False skips the run.
    virtual bool prepareCPURows() { return true; }
    // Row y of the pass's target; called from several threads at once, each with its own rows.
    virtual void processCPURow(const TavCPURowPass& /*pass*/, int /*y*/) const {}
    // Whether a pixel of a row costs about what reading and writing it does (a per-pixel kernel,
    // no neighbourhood): such a pass over a tile runs on the calling thread (see TavCPURows::run).
    virtual bool cpuRowsArePerPixel() const { return false; }
    bool drawsCPURowsForFormats(int64_t inputFormat, int64_t outputFormat) const
    {
        return cpuRowsPreferred() && hasCPURowsForFormats(inputFormat, outputFormat);
    }
    // Whether CPU rows replace GL passes: where the GL draws on the processor, unless a test
    // has chosen (true or false; nullopt gives the choice back to the device).
    static bool cpuRowsPreferred();
    static void setCPURowsPreferred(std::optional<bool> preferred);

    // --- Processing clip ---------------------------------------------------------------------
    // While a document area is set, the GPU passes of the operations of graph nodes (and of
    // those told to keep to it) write only the output pixels that show it, and a pixel around
    // them; the rest of an output keeps its pixels. The graph processor sets it for a tile whose
    // change it knows, so that a dab redraws a dab's area, not the tile. Helper passes into
    // storages of their own are not clipped.
    static const std::optional<TavRect>& processingClip();
    static void setProcessingClip(const std::optional<TavRect>& documentArea);
    void setKeepsToProcessingClip(bool keeps) { m_keepsToProcessingClip = keeps; }
    // The output pixels the clip leaves to this operation's pass (x, y, width, height from the
    // first row); none without a clip, for an operation that does not keep to it, or for an
    // output without a place in the document.
    std::optional<std::array<int, 4>> clippedOutputPixels() const;

    // --- Processing --------------------------------------------------------------------------
    // Runs the operation once: the GPU pass, or the CPU path when there is no program, GPU
    // processing is not allowed or CPU processing is forced. Throws TavException ("Unusable
    // operation") for a program that did not link.
    virtual void process();
    // process() drawing only the output pixels over documentRect, of those the input and output
    // rects set would draw; each comes out as the pass over all of them makes it. CPU rows draw
    // the output's over documentRect and, in earlier passes, what phaseRectFromRectInLevel gives.
    void processOnlyDocumentRect(const TavRect& documentRect);
    // The output pixels (from the output's first row and column) that cover a document rect.
    TavRect outputPixelsOverDocumentRect(const TavRect& documentRect) const;
    virtual void processGPU();
    virtual bool preProcessCPU() { return true; }
    // Runs the CPU rows of input 1 into the output; throws TavUnimplemented ("processCPU: in
    // <class>") for an operation without rows for them and without a kernel of its own.
    virtual void processCPU();
    virtual void postProcessCPU() {}
    void halfPackInputs();
    void bindFramebuffer();
    void bindTextures();

protected:
    TavOperation2();
    // Defaults are set by the constructor; subclasses declare uniforms and build their program.
    virtual void init() {}
    // The seven sampler units; subclasses call it first and then set their own uniforms.
    virtual void setUniforms();

    void autoSetInputAlphaUniform();
    void autoSetInputAlpha2Uniform();
    void autoSetMaxAlphaUniform();
    void autoSetPatternOpacityUniform();
    void autoSetUniformColorForInputColor();
    void autoSetUniformColorForName(const QString& name);
    void autoSetGlazingUniform();
    void autoSetGeneralBrightnessContrastUniforms();
    void autoSetEmbossUniforms();
    void autoSetHardEdgeUniform();
    void autoSetApplyInputColorUniform();
    void autoSetBlendEachStampAndModeUniform();
    void autoSetUnpackInput1Uniform();
    void autoSetPackOutputUniform();
    void autoSetGradationUniform();
    void autoSetDrawPatternUniforms();
    void autoSetDrawAuxUniforms();
    void autoSetTileDetails();
    void autoSetDrawCircleUniforms();
    void autoSetDrawStampSizeUniforms();
    void autoSetDitherUniforms();
    void autoSetTextureSize();
    void setTextureUniforms();

    // Contrast c as the slope of the brightness-contrast curve.
    static float contrastSlant(float contrast);

private:
    static constexpr size_t kStandardUniformCount = 65;

    static void assignStorage(StorageRef& slot, const StorageRef& storage)
    {
        if (slot != storage) slot = storage;
    }

    void sendInt(size_t slot, int value);
    void sendFloat(size_t slot, float value);
    void sendVec2(size_t slot, float x, float y);
    void sendVec3(size_t slot, float x, float y, float z);
    // The property when it is at least `unset`'s bound, else the parameter, else nothing.
    void sendPropertyOrParameter(size_t slot, float property, float lowestSet, const QString& parameter);
    bool parameterColor(const QString& name, TavColor* color) const;
    int parameterInt(const QString& name) const;

    void prepareOutput();
    // Fixed blending and framebuffer fetch both take the destination from the output itself.
    bool samplesInput1() const { return !m_glBlending && !m_readsFramebuffer; }
    void fillOutputStorageDetails();
    void drawQuad(const TavRect& drawRect);
    bool trimsToOutputTexture() const;

    struct Attribute {
        QString name;
        int location;
    };

    Factory m_factory = nullptr;
    QString m_name = QStringLiteral("Default Operation");
    std::weak_ptr<TavNode3> m_node;
    bool m_keepsToProcessingClip = false;

    StorageRef m_inputStorage1;
    StorageRef m_inputStorage2;
    StorageRef m_inputStorage3;
    StorageRef m_inputStorage4;
    StorageRef m_outputStorage;
    std::array<StorageRef, 4> m_auxStorages;
    StorageRef m_pigmentLUTStorage;
    StorageRef m_maskStorage;
    StorageRef m_plainStorage;
    std::vector<StorageRef> m_fullSizeStorages;
    int m_fullSizeStoragesLevel = 0;

    std::shared_ptr<QVariantMap> m_parameters = std::make_shared<QVariantMap>();
    std::shared_ptr<std::vector<Attribute>> m_attributes = std::make_shared<std::vector<Attribute>>();
    std::shared_ptr<QStringList> m_uniforms = std::make_shared<QStringList>();
    std::shared_ptr<TavGPUProgram> m_gpuProgram;
    std::shared_ptr<TavGPUProgram> m_currentProgram;
    GLint m_positionAttribute = -1;
    GLint m_textureCoordinateAttribute = -1;
    GLint m_textureCoordinate2Attribute = -1;
    std::array<GLint, kStandardUniformCount> m_standardUniforms;

    TavRect m_inputRect = TavRect::zero();
    TavRect m_outputRect = TavRect::zero();
    Corners m_aInputPoints{};
    bool m_aInputPointsUsed = false;
    Corners m_aTexturePoints{};
    bool m_aTexturePointsUsed = false;
    TavRect m_outputUntrimmedRect = TavRect::null();
    TavRect m_inputTileRect = TavRect::zero();
    TavRect m_outputTileRect = TavRect::zero();
    TavSize m_outputSize;
    int m_tileSizeDocSpace = 0;
    int m_processinglevel = 0;
    std::array<float, 8> m_positions{};
    std::array<float, 8> m_textureCoordinates{};
    std::array<float, 8> m_outputCoordinates{};

    bool m_glBlending = false;
    bool m_readsFramebuffer = false;
    bool m_dontProcessPlainSingleInput1 = true;
    bool m_dontProcessPlainInput2 = true;
    bool m_forceProcessingGPUDiffRect = false;
    bool m_forceCPUProcessing = false;
    bool m_forcePackOutput = false;
    int m_filtering = GL_NEAREST;
    int m_filtering1 = -1;
    int m_filtering2 = -1;
    std::array<int, 4> m_auxFilterings{GL_NEAREST, -1, -1, -1};

    TavColor m_inputColorPixel{TavColor(-1, 0, 0, 0)};
    float m_inputAlpha{-1};
    float m_inputAlpha2{-2};
    float m_maxAlpha{-1};
    float m_glazing{0};
    float m_brightness{0};
    float m_contrast{0};
    float m_ditherStrength{-1};
    bool m_patternOverrideStampBriCon{false};
    bool m_applyInputColor{false};
    bool m_blendEachStamp{false};
    int m_blendMode{0};
    int m_patternWidth{0};
    int m_patternHeight{0};
    int m_patternBlending{0};
    float m_patternScale{0};
    float m_patternAngle{0};
    float m_patternBrightness{0};
    float m_patternContrast{0};
    float m_patternOpacity{0};
    float m_patternEmboss{0};
    float m_emboss{0};
    bool m_patternInvert{false};
    TavPoint m_patternOffset;
    float m_gradation{0};
    float m_gradationAngle{0};
    float m_gradationLength{0};
    TavPoint m_gradationCenter;
    bool m_hardEdges{false};
    bool m_stampScaledDown{false};
    int m_auxMode{0};
    int m_auxBlending{0};
    int m_auxJitterCount{0};
    float m_auxFlow{0};
    float m_auxScale{0};
    float m_auxStampAngle{0};
    float m_rotatingAngle{0};
    TavPoint m_movementVector;
    TavPoint m_auxTextureRatio;
    TavPoint m_auxOffset;
    TavPoint m_stampLocation;
    TavSize m_auxSize;
    QVariantList m_auxArray;
    TavSize m_stampSize;
    float m_drawCircleDiameter{0};
    float m_drawCircleHardness{0};
    float m_drawCircleEdgeSoftness{0};
    float m_drawCircleAngle{0};
    float m_drawCircleSqueeze{0};
    float m_drawCircleTiltScale{0};
    float m_drawCircleTiltAngle{0};
    float m_drawCircleRandomSeed{0};
    TavPoint m_drawCircleCenter;
    // The document area a run of CPU rows keeps to, while processOnlyDocumentRect() runs them.
    std::optional<TavRect> m_cpuRowsDocumentArea;
};
