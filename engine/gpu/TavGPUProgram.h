#pragma once
// One GLSL program of the shared GL context: its shaders, attribute locations, uniform
// locations by name, and the last value sent to each uniform location, so that an unchanged
// value costs no GL call. Main thread only; the program must be the context's current program
// (TavGPUContext::setActiveShaderProgram) while its uniforms are set.

#include <QString>
#include <QStringList>
#include <qopengl.h>

#include <array>
#include <map>
#include <memory>
#include <vector>

class TavGPUProgram {
public:
    // Compiles both shaders and attaches them; the program still has to be linked.
    static std::shared_ptr<TavGPUProgram> createWithVertexShaderStringFragmentShaderString(
        const QString& vertexSource, const QString& fragmentSource);
    ~TavGPUProgram();

    TavGPUProgram(const TavGPUProgram&) = delete;
    TavGPUProgram& operator=(const TavGPUProgram&) = delete;

    // Compiles one shader into *shader; a failure is logged with the compiler's message.
    bool compileShaderTypeString(GLuint* shader, GLenum type, const QString& source);

    // Gives the name the next attribute location; only takes effect before link().
    void addAttribute(const QString& name);
    // The name's location, or -1 when it was never added.
    qsizetype attributeIndex(const QString& name) const { return m_attributes.indexOf(name); }
    // The uniform's location in the linked program, or -1; asked of the driver once per name,
    // since every new operation on a shared program looks up the same names again.
    GLint uniformIndex(const QString& name);
    void updateUniformIndex(const QString& name);
    // Locations a client resolves once per linked program and keeps here: the operations' table
    // of standard uniforms, the same for every operation that runs the program. Empty until then.
    std::vector<GLint>& clientLocations() { return m_clientLocations; }

    // False when linking failed: the program cannot be used, infoLog() says why.
    bool link();
    void use();

    void setUniformIntForUniformIndex(GLint value, GLint location);
    void setUniformFloatForUniformIndex(GLfloat value, GLint location);
    void setUniformFloat1Float2ForUniformIndex(GLfloat x, GLfloat y, GLint location);
    void setUniformFloat1Float2Float3ForUniformIndex(GLfloat x, GLfloat y, GLfloat z, GLint location);

    // By a name stored with updateUniformIndex(); other names are ignored.
    void setUniformIntForUniformName(GLint value, const QString& name);
    void setUniformFloatForUniformName(GLfloat value, const QString& name);
    void setUniformFloat1Float2ForUniformName(GLfloat x, GLfloat y, const QString& name);
    void setUniformFloat1Float2Float3ForUniformName(GLfloat x, GLfloat y, GLfloat z, const QString& name);

    bool initialized() const { return m_initialized; }
    void setInitialized(bool initialized) { m_initialized = initialized; }

    GLuint program() const { return m_program; }
    GLuint vertexShader() const { return m_vertexShader; }
    GLuint fragmentShader() const { return m_fragmentShader; }
    const QString& vertexSource() const { return m_vertexSource; }
    const QString& fragmentSource() const { return m_fragmentSource; }
    const QStringList& attributes() const { return m_attributes; }

    // The compiler's and linker's messages of the failures so far; empty while all went well.
    const QString& infoLog() const { return m_infoLog; }
    QString description() const;

private:
    TavGPUProgram(const QString& vertexSource, const QString& fragmentSource);
    // Records a compile or link failure and reports it once, to the log and the breadcrumbs.
    void reportFailure(const QString& what, const QString& log);
    // The location's slot in the value caches, or -1 for a location that is not cached.
    static int cacheSlot(GLint location) { return location < kUniformCacheSize ? location : -1; }

    static constexpr int kUniformCacheSize = 1000;

    QStringList m_attributes;
    std::map<QString, GLint> m_uniforms;
    // Every location looked up since the last link, set by name or not.
    std::map<QString, GLint> m_uniformLocations;
    std::vector<GLint> m_clientLocations;
    GLuint m_program = 0;
    GLuint m_vertexShader = 0;
    GLuint m_fragmentShader = 0;
    QString m_vertexSource;
    QString m_fragmentSource;
    // Every uniform is zero after linking, so the caches start at zero.
    std::array<GLint, kUniformCacheSize> m_intCache{};
    std::array<GLfloat, kUniformCacheSize> m_floatCache{};
    std::array<GLfloat, kUniformCacheSize> m_vectorCache1{};
    std::array<GLfloat, kUniformCacheSize> m_vectorCache2{};
    std::array<GLfloat, kUniformCacheSize> m_vectorCache3{};
    bool m_initialized = false;
    bool m_linkFailureReported = false;
    QString m_infoLog;
};
