#pragma once
// The one OpenGL context of the engine, its program cache and its binding caches.
// Everything here is used on the main thread only.

#include "platform/TavGeometry.h"

#include <QString>
#include <QStringList>
#include <qopengl.h>

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>

class QOffscreenSurface;
class QOpenGLContext;
class TavGLFunctions;
class TavGPUProgram;
class TavStorage2;

class TavGPUContext {
public:
    // Must run before the application object exists: shares contexts application-wide and
    // asks for a 2.1 compatibility profile without depth or stencil buffers.
    static void prepareApplication();

    static TavGPUContext& sharedContext();
    // The shared context's GL functions.
    static TavGLFunctions& sharedGL() { return sharedContext().gl(); }
    static void useContext();
    // The largest texture side GL accepts, unless a test has set another.
    static int maxTextureSize();
    // Test hook: the size maxTextureSize() answers from now on; 0 returns to the real one.
    static void setMaxTextureSizeForTesting(int size);
    static int maxTextureUnits();
    static int minTextureSize() { return 64; }
    static bool deviceSupportsOpenGLESExtension(const QString& name);
    // False when TAVLORA_NO_FRAMEBUFFER_FETCH=1 is set, so the non-fetch shader variants can be forced.
    static bool deviceSupportsFramebufferReads();
    // Whether the GL draws on the processor (a software rasteriser such as Mesa's llvmpipe), where
    // a CPU kernel on every core does the same work without the rasteriser's overhead.
    static bool deviceRastersOnCPU();
    static void setActiveShaderProgram(const std::shared_ptr<TavGPUProgram>& program);

    QOpenGLContext* context();
    void useAsCurrentContext();
    void presentBufferForDisplay();
    // GL entry points of the engine context, made current first; calls that tests observe are counted.
    TavGLFunctions& gl();

    void setContextShaderProgram(const std::shared_ptr<TavGPUProgram>& program);
    const std::shared_ptr<TavGPUProgram>& currentShaderProgram() const { return m_currentProgram; }

    void bindTextureInUnitMinFilterMagFilterWithClamp(const TavStorage2* storage, GLenum unit, GLint minFilter,
                                                      GLint magFilter, GLint clamp);
    void bindTextureInUnitWithFilterWithClamp(const TavStorage2* storage, GLenum unit, GLint filter, GLint clamp);
    void bindGLTextureInUnitMinFilterMagFilterWithClamp(GLuint texture, GLenum unit, GLint minFilter,
                                                        GLint magFilter, GLint clamp);
    // Forgets every binding and every texture's sampling state; called before a texture is deleted,
    // since GL may hand its name to a new texture with default parameters.
    void unbindTexture();
    void bindFramebufferWithSizeWithTexture(GLuint framebuffer, TavSize size, GLuint texture);
    void unbindFramebuffer();
    // Reads the w x h pixels at (x, y) of a framebuffer of the given size into rows of rowLength
    // pixels. Where the context binds the framebuffer read from apart from the one drawn into
    // (GL 3.0, GLES 3.0, GL_ARB_framebuffer_object), only the read binding changes, and goes back
    // after: the framebuffer drawn into stays as it was. A software rasteriser holds the textures
    // of the framebuffer drawn into, and finishes its pending work before every later upload into
    // one of them.
    void readBoxOfFramebuffer(GLuint framebuffer, TavSize size, int x, int y, int w, int h, GLenum format, GLenum type,
                              int rowLength, void* pixels);
    void unbindBuffer();

    std::shared_ptr<TavGPUProgram> programForVertexShaderFragmentShader(const QString& vertexSource,
                                                                        const QString& fragmentSource);

    TavGPUContext(const TavGPUContext&) = delete;
    TavGPUContext& operator=(const TavGPUContext&) = delete;

private:
    TavGPUContext();
    ~TavGPUContext();
    void createContext();
    const QStringList& extensions();
    void setTextureParameter(GLenum name, GLint& held, GLint wanted);

    static constexpr int kUnitCacheSize = 1000;
    static constexpr GLuint kNone = GLuint(-1);

    QOpenGLContext* m_context = nullptr;
    QOffscreenSurface* m_surface = nullptr;
    bool m_ownsContext = false;
    std::unique_ptr<TavGLFunctions> m_gl;
    // Keyed by (vertex source, fragment source); entries stay for the life of the process.
    std::map<std::pair<QString, QString>, std::shared_ptr<TavGPUProgram>> m_programs;
    std::array<GLuint, kUnitCacheSize> m_boundTextures;
    // Filters and wrap modes belong to the texture object, not to the unit it is bound in: a texture
    // bound linear in one unit is linear in every unit, so its state is recorded per texture.
    struct Sampling {
        GLint minFilter = -1, magFilter = -1, wrapS = -1, wrapT = -1;
    };
    std::unordered_map<GLuint, Sampling> m_textureSampling;
    GLuint m_boundFramebuffer = kNone;
    // Whether the context has a read framebuffer binding of its own; unknown until first asked.
    std::optional<bool> m_separateReadFramebuffer;
    TavSize m_boundFramebufferSize;
    GLuint m_boundPixelPackBuffer = kNone;
    std::shared_ptr<TavGPUProgram> m_currentProgram;
    QStringList m_extensions;
    bool m_extensionsRead = false;
};
