/*
 * Creates the engine's OpenGL context on first use and keeps a record of what is bound in it, so
 * that repeated requests cost no GL call. Nearly everything passes through useAsCurrentContext(),
 * which calls context() and so creates the context if need be, then makes it current on the
 * engine's own surface. The texture, framebuffer and program records hold only while binding goes
 * through this class; a binding changed directly in GL leaves them stale. Limits and driver traits
 * are asked for once and then kept.
 */
#include "engine/gpu/TavGPUContext.h"

#include "engine/gpu/TavGLFunctions.h"
#include "engine/gpu/TavGPUProgram.h"
#include "engine/storage/TavStorage2.h"
#include "platform/TavException.h"
#include "platform/TavMainThread.h"

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QSurfaceFormat>

#include <climits>
#include <cmath>

namespace {
// Serves both as the application's default format and for a context created here, so the two ask
// for the same thing.
QSurfaceFormat engineFormat()
{
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setVersion(2, 1);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setDepthBufferSize(0);
    format.setStencilBufferSize(0);
    return format;
}

// Viewport sizes are whole pixels: fractions are cut off; sizes GL cannot take become 0.
GLsizei viewportExtent(double extent)
{
    // Written as a negated test so that NaN also gives 0. 1920.7 gives 1920, and anything from
    // INT_MAX up is held there, since casting a double beyond the int range is undefined.
    if (!(extent > 0)) return 0;
    return extent < double(INT_MAX) ? GLsizei(extent) : INT_MAX;
}
}  // namespace

void TavGPUContext::prepareApplication()
{
    // With this attribute Qt makes the global share context that createContext() looks for first.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QSurfaceFormat::setDefaultFormat(engineFormat());
}

TavGPUContext& TavGPUContext::sharedContext()
{
    // Never released: programs and textures live until the process ends.
    static TavGPUContext* const instance = new TavGPUContext;
    return *instance;
}

void TavGPUContext::useContext()
{
    sharedContext().useAsCurrentContext();
}

namespace {
int testingMaxTextureSize = 0;
}  // namespace

void TavGPUContext::setMaxTextureSizeForTesting(int size)
{
    testingMaxTextureSize = size > 0 ? size : 0;
}

int TavGPUContext::maxTextureSize()
{
    // Tested ahead of the cached value, so an override takes effect at any time and never ends up
    // in the cache.
    if (testingMaxTextureSize > 0) return testingMaxTextureSize;
    static const int size = [] {
        useContext();
        GLint value = 0;
        sharedContext().gl().glGetIntegerv(GL_MAX_TEXTURE_SIZE, &value);
        return int(value);
    }();
    return size;
}

int TavGPUContext::maxTextureUnits()
{
    static const int units = [] {
        useContext();
        GLint value = 0;
        sharedContext().gl().glGetIntegerv(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS, &value);
        return int(value);
    }();
    return units;
}

bool TavGPUContext::deviceSupportsOpenGLESExtension(const QString& name)
{
    return sharedContext().extensions().contains(name);
}

bool TavGPUContext::deviceSupportsFramebufferReads()
{
    // Evaluated once: changing the environment variable after the first call has no effect.
    static const bool supported = qgetenv("TAVLORA_NO_FRAMEBUFFER_FETCH") != "1" &&
                                  deviceSupportsOpenGLESExtension(QStringLiteral("GL_EXT_shader_framebuffer_fetch"));
    return supported;
}

bool TavGPUContext::deviceRastersOnCPU()
{
    static const bool software = [] {
        useContext();
        const auto* renderer = reinterpret_cast<const char*>(sharedContext().gl().glGetString(GL_RENDERER));
        // A null renderer string becomes an empty name, which matches nothing and so counts as
        // hardware.
        const QByteArray name = QByteArray(renderer ? renderer : "").toLower();
        return name.contains("llvmpipe") || name.contains("softpipe") || name.contains("software rasterizer") ||
               name.contains("swiftshader");
    }();
    return software;
}

void TavGPUContext::setActiveShaderProgram(const std::shared_ptr<TavGPUProgram>& program)
{
    sharedContext().setContextShaderProgram(program);
}

TavGPUContext::TavGPUContext()
{
    // 0 is a real GL name meaning no texture, so the unknown state needs another value; with kNone
    // the first bind in each unit reaches GL.
    m_boundTextures.fill(kNone);
}

TavGPUContext::~TavGPUContext()
{
    // A borrowed share context belongs to Qt; only one created here is deleted.
    if (m_ownsContext) delete m_context;
    delete m_surface;
}

QOpenGLContext* TavGPUContext::context()
{
    TAV_ASSERT_MAIN_THREAD();
    if (!m_context) createContext();
    return m_context;
}

void TavGPUContext::createContext()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        throw TavException("TavGPUContext", "the GPU context needs a QGuiApplication");

    // Context and surface stay in locals until makeCurrent() succeeds. A failure on the way
    // deletes what was made here and leaves m_context null, so the next call to context() tries
    // again.
    QOpenGLContext* context = QOpenGLContext::globalShareContext();
    const bool ownsContext = !context || !context->isValid();
    if (ownsContext) {
        context = new QOpenGLContext;
        context->setFormat(engineFormat());
        if (!context->create()) {
            delete context;
            throw TavException("TavGPUContext", "cannot create an OpenGL context");
        }
    }
    auto* surface = new QOffscreenSurface;
    surface->setFormat(context->format());
    surface->create();
    if (!context->makeCurrent(surface)) {
        delete surface;
        if (ownsContext) delete context;
        throw TavException("TavGPUContext", "cannot make the OpenGL context current");
    }
    m_context = context;
    m_ownsContext = ownsContext;
    m_surface = surface;
    // The function table needs a current context, so it cannot be made any earlier.
    m_gl = std::make_unique<TavGLFunctions>(context);

    // Every pass relies on this state unless it changes it for its own draw.
    m_gl->glDisable(GL_DITHER);
    m_gl->glDisable(GL_STENCIL_TEST);
    m_gl->glDisable(GL_DEPTH_TEST);
    m_gl->glDisable(GL_BLEND);
    // Rows in memory are padded to 4 bytes, both ways.
    m_gl->glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // A row of 5 one-byte pixels therefore takes 8 bytes in memory.
    m_gl->glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

void TavGPUContext::useAsCurrentContext()
{
    QOpenGLContext* engineContext = context();
    // The surface is compared too, because the same context may have been made current on another
    // one.
    if (QOpenGLContext::currentContext() != engineContext || engineContext->surface() != m_surface)
        engineContext->makeCurrent(m_surface);
}

void TavGPUContext::presentBufferForDisplay()
{
    useAsCurrentContext();
    m_context->swapBuffers(m_surface);
}

TavGLFunctions& TavGPUContext::gl()
{
    useAsCurrentContext();
    return *m_gl;
}

void TavGPUContext::setContextShaderProgram(const std::shared_ptr<TavGPUProgram>& program)
{
    if (program == m_currentProgram) return;
    useAsCurrentContext();
    // The shared pointer keeps the program alive for as long as it is the current one.
    m_currentProgram = program;
    if (program)
        program->use();
    else
        m_gl->glUseProgram(0);
}

void TavGPUContext::bindTextureInUnitMinFilterMagFilterWithClamp(const TavStorage2* storage, GLenum unit,
                                                                 GLint minFilter, GLint magFilter, GLint clamp)
{
    bindGLTextureInUnitMinFilterMagFilterWithClamp(storage->texture(), unit, minFilter, magFilter, clamp);
}

void TavGPUContext::bindTextureInUnitWithFilterWithClamp(const TavStorage2* storage, GLenum unit, GLint filter,
                                                         GLint clamp)
{
    bindTextureInUnitMinFilterMagFilterWithClamp(storage, unit, filter, filter, clamp);
}

void TavGPUContext::bindGLTextureInUnitMinFilterMagFilterWithClamp(GLuint texture, GLenum unit, GLint minFilter,
                                                                   GLint magFilter, GLint clamp)
{
    useAsCurrentContext();
    // The subtraction is unsigned: GL_TEXTURE3 gives 3, while a unit below GL_TEXTURE0 wraps to a
    // huge number and is refused by the same test.
    const GLenum index = unit - GL_TEXTURE0;
    if (index >= GLenum(kUnitCacheSize))
        throw TavException("TavGPUContext", "texture unit out of range: " + std::to_string(index));

    // Needed even when the texture is already bound in this unit, because glTexParameteri below
    // acts on the texture of the active unit.
    m_gl->glActiveTexture(unit);
    if (m_boundTextures[index] != texture) {
        m_gl->glBindTexture(GL_TEXTURE_2D, texture);
        m_boundTextures[index] = texture;
    }
    // A texture seen for the first time gets an entry of -1 values, which match no wanted setting,
    // so all four parameters are sent.
    Sampling& held = m_textureSampling[texture];
    setTextureParameter(GL_TEXTURE_MIN_FILTER, held.minFilter, minFilter);
    setTextureParameter(GL_TEXTURE_MAG_FILTER, held.magFilter, magFilter);
    setTextureParameter(GL_TEXTURE_WRAP_S, held.wrapS, clamp);
    setTextureParameter(GL_TEXTURE_WRAP_T, held.wrapT, clamp);
}

void TavGPUContext::setTextureParameter(GLenum name, GLint& held, GLint wanted)
{
    if (held == wanted) return;
    m_gl->glTexParameteri(GL_TEXTURE_2D, name, wanted);
    held = wanted;
}

void TavGPUContext::unbindTexture()
{
    // Only the records are cleared and GL is not called: the next bind in each unit is sent again,
    // along with its filters and wrap modes.
    m_boundTextures.fill(kNone);
    m_textureSampling.clear();
}

void TavGPUContext::bindFramebufferWithSizeWithTexture(GLuint framebuffer, TavSize size, GLuint /*texture*/)
{
    useAsCurrentContext();
    // The size counts as well: the same framebuffer at a new size still needs its viewport set.
    if (framebuffer == m_boundFramebuffer && size == m_boundFramebufferSize) return;
    m_gl->glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    m_gl->glViewport(0, 0, viewportExtent(size.width), viewportExtent(size.height));
    m_boundFramebuffer = framebuffer;
    m_boundFramebufferSize = size;
}

void TavGPUContext::unbindFramebuffer()
{
    useAsCurrentContext();
    // Clearing the record makes the next bind go to GL even for the framebuffer that was bound
    // last.
    m_boundFramebuffer = kNone;
    m_gl->glBindFramebuffer(GL_FRAMEBUFFER, 0);
    m_gl->glViewport(0, 0, 0, 0);
}

void TavGPUContext::readBoxOfFramebuffer(GLuint framebuffer, TavSize size, int x, int y, int w, int h, GLenum format, GLenum type,
                                         int rowLength, void* pixels)
{
    useAsCurrentContext();
    if (!m_separateReadFramebuffer) {
        const QSurfaceFormat surface = m_context->format();
        const auto version = qMakePair(surface.majorVersion(), surface.minorVersion());
        // Pairs compare by major version first, so 2.1 falls short of 3.0 and depends on the
        // extensions, while 3.1 passes.
        m_separateReadFramebuffer = version >= qMakePair(3, 0) ||
                                    extensions().contains(QStringLiteral("GL_ARB_framebuffer_object")) ||
                                    extensions().contains(QStringLiteral("GL_EXT_framebuffer_blit"));
    }
    GLint readBefore = 0;
    if (*m_separateReadFramebuffer) {
        m_gl->glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readBefore);
        // Bound directly, since GL_FRAMEBUFFER would change the draw binding as well. The draw
        // binding and viewport stay put, so the cached framebuffer and size remain true.
        m_gl->glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    } else {
        // With a single binding the framebuffer has to replace the one drawn into, and it stays
        // bound afterwards; going through the cache keeps the record right.
        bindFramebufferWithSizeWithTexture(framebuffer, size, 0);
    }
    // With w 10 and rowLength 16, each row fills 10 pixels and skips 6. The value is set back to 0
    // below, or later reads would be spaced the same way.
    m_gl->glPixelStorei(GL_PACK_ROW_LENGTH, rowLength);
    m_gl->glReadPixels(x, y, w, h, format, type, pixels);
    m_gl->glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    if (*m_separateReadFramebuffer) m_gl->glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(readBefore));
}

void TavGPUContext::unbindBuffer()
{
    useAsCurrentContext();
    m_boundPixelPackBuffer = kNone;
    m_gl->glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
}

std::shared_ptr<TavGPUProgram> TavGPUContext::programForVertexShaderFragmentShader(const QString& vertexSource,
                                                                                   const QString& fragmentSource)
{
    // The lookup inserts an empty entry for a new pair of sources. If creation throws, that entry
    // stays null and the next request tries again.
    std::shared_ptr<TavGPUProgram>& program = m_programs[{vertexSource, fragmentSource}];
    if (!program) {
        useAsCurrentContext();
        program = TavGPUProgram::createWithVertexShaderStringFragmentShaderString(vertexSource, fragmentSource);
    }
    return program;
}

const QStringList& TavGPUContext::extensions()
{
    if (!m_extensionsRead) {
        useAsCurrentContext();
        const auto* names = reinterpret_cast<const char*>(m_gl->glGetString(GL_EXTENSIONS));
        // Splitting into whole names keeps an extension from being found merely because its name
        // begins a longer one.
        m_extensions = QString::fromLatin1(names).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        m_extensionsRead = true;
    }
    return m_extensions;
}
