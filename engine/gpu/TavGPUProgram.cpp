/*
 * Builds a GLSL program from two source strings, links it and sends uniform values to it through
 * the shared GL context. Construction compiles and attaches the shaders, addAttribute() then has
 * to fix the attribute locations, and link() makes these take effect and gives up the shader
 * objects. After that callers look up uniform locations and set values, by location or by a name
 * stored with updateUniformIndex(). The setters by name forward to those by location, which drop a
 * value equal to the last one sent. Compile and link failures meet in reportFailure(), which
 * collects them in m_infoLog.
 */
#include "engine/gpu/TavGPUProgram.h"

#include "engine/gpu/TavGLFunctions.h"
#include "engine/gpu/TavGPUContext.h"
#include "platform/TavBreadcrumbs.h"

#include <QByteArray>
#include <QLoggingCategory>

namespace {
Q_LOGGING_CATEGORY(lcGpu, "tavlora.gpu")

// A shader's or a program's info log; the two differ only in the GL functions that read it.
template <typename LengthQuery, typename LogQuery>
QString readInfoLog(LengthQuery length, LogQuery log)
{
    GLint size = 0;
    length(&size);
    // A length of zero means there is no log. Otherwise the length counts the terminating null
    // while written does not, so truncate() removes it.
    if (size <= 0) return {};
    QByteArray text(size, '\0');
    GLsizei written = 0;
    log(size, &written, text.data());
    text.truncate(written);
    return QString::fromUtf8(text).trimmed();
}
}  // namespace

std::shared_ptr<TavGPUProgram> TavGPUProgram::createWithVertexShaderStringFragmentShaderString(
    const QString& vertexSource, const QString& fragmentSource)
{
    // The constructor is private, which std::make_shared cannot reach, hence the explicit new.
    return std::shared_ptr<TavGPUProgram>(new TavGPUProgram(vertexSource, fragmentSource));
}

TavGPUProgram::TavGPUProgram(const QString& vertexSource, const QString& fragmentSource)
    : m_vertexSource(vertexSource), m_fragmentSource(fragmentSource)
{
    TavGLFunctions& f = TavGPUContext::sharedGL();
    m_program = f.glCreateProgram();
    // The compile results are not checked here. A missing source leaves the shader name at 0, and
    // nothing is attached for it; a shader that failed to compile keeps its name, is attached and
    // makes link() fail.
    compileShaderTypeString(&m_vertexShader, GL_VERTEX_SHADER, vertexSource);
    compileShaderTypeString(&m_fragmentShader, GL_FRAGMENT_SHADER, fragmentSource);
    if (m_vertexShader) f.glAttachShader(m_program, m_vertexShader);
    if (m_fragmentShader) f.glAttachShader(m_program, m_fragmentShader);
}

TavGPUProgram::~TavGPUProgram()
{
    TavGLFunctions& f = TavGPUContext::sharedGL();
    // After a successful link() both shader names are 0, so they are not deleted a second time.
    if (m_vertexShader) f.glDeleteShader(m_vertexShader);
    if (m_fragmentShader) f.glDeleteShader(m_fragmentShader);
    if (m_program) f.glDeleteProgram(m_program);
}

bool TavGPUProgram::compileShaderTypeString(GLuint* shader, GLenum type, const QString& source)
{
    const QString kind = type == GL_VERTEX_SHADER ? QStringLiteral("vertex") : QStringLiteral("fragment");
    // isNull() holds for a default-constructed QString but not for an empty one, so an empty
    // source still goes to the compiler.
    if (source.isNull()) {
        reportFailure(kind + QStringLiteral(" shader"), QStringLiteral("no source"));
        return false;
    }
    TavGLFunctions& f = TavGPUContext::sharedGL();
    const QByteArray text = source.toUtf8();
    const char* texts[] = {text.constData()};
    const GLint lengths[] = {GLint(text.size())};
    *shader = f.glCreateShader(type);
    f.glShaderSource(*shader, 1, texts, lengths);
    f.glCompileShader(*shader);

    GLint status = GL_FALSE;
    f.glGetShaderiv(*shader, GL_COMPILE_STATUS, &status);
    if (status == GL_TRUE) return true;
    const GLuint name = *shader;
    reportFailure(kind + QStringLiteral(" shader compile"),
                  readInfoLog([&](GLint* size) { f.glGetShaderiv(name, GL_INFO_LOG_LENGTH, size); },
                              [&](GLint size, GLsizei* written, char* out) {
                                  f.glGetShaderInfoLog(name, size, written, out);
                              }));
    return false;
}

void TavGPUProgram::addAttribute(const QString& name)
{
    // A repeated name keeps its first location. The location is the name's index in the list: the
    // third distinct name brings the size to 3 and is bound to 2, which is also what
    // attributeIndex() returns for it.
    if (m_attributes.contains(name)) return;
    m_attributes.append(name);
    TavGPUContext::sharedGL().glBindAttribLocation(m_program, GLuint(m_attributes.size() - 1), name.toUtf8().constData());
}

GLint TavGPUProgram::uniformIndex(const QString& name)
{
    // A result of -1 is stored as well, so a uniform the linker dropped costs one driver query,
    // not one for each lookup.
    const auto known = m_uniformLocations.find(name);
    if (known != m_uniformLocations.end()) return known->second;
    const GLint location = TavGPUContext::sharedGL().glGetUniformLocation(m_program, name.toUtf8().constData());
    m_uniformLocations.emplace(name, location);
    return location;
}

void TavGPUProgram::updateUniformIndex(const QString& name)
{
    m_uniforms[name] = uniformIndex(name);
}

bool TavGPUProgram::link()
{
    // Locations belong to one link and may differ after the next, so both tables are emptied
    // first. The locations copied into m_uniforms stay until updateUniformIndex() runs again for
    // their names.
    m_uniformLocations.clear();
    m_clientLocations.clear();
    TavGLFunctions& f = TavGPUContext::sharedGL();
    f.glLinkProgram(m_program);
    GLint status = GL_FALSE;
    f.glGetProgramiv(m_program, GL_LINK_STATUS, &status);
    if (status != GL_TRUE) {
        // Callers try again with every new user of these sources; one report is enough.
        if (!m_linkFailureReported) {
            m_linkFailureReported = true;
            reportFailure(QStringLiteral("program link"),
                          readInfoLog([&](GLint* size) { f.glGetProgramiv(m_program, GL_INFO_LOG_LENGTH, size); },
                                      [&](GLint size, GLsizei* written, char* out) {
                                          f.glGetProgramInfoLog(m_program, size, written, out);
                                      }));
        }
        return false;
    }
    // The linked program has its own executable, so the shader objects have done their work. GL
    // merely flags a shader that is still attached and frees it with the program. After a failed
    // link they are kept, so that link() can be tried again.
    if (m_vertexShader) f.glDeleteShader(m_vertexShader);
    if (m_fragmentShader) f.glDeleteShader(m_fragmentShader);
    m_vertexShader = 0;
    m_fragmentShader = 0;
    m_initialized = true;
    return true;
}

void TavGPUProgram::use()
{
    TavGPUContext::sharedGL().glUseProgram(m_program);
}

void TavGPUProgram::setUniformIntForUniformIndex(GLint value, GLint location)
{
    // Location -1 means the linked program has no such uniform. A location of 1000 or more has no
    // cache slot, so its value goes to GL on every call.
    if (location < 0) return;
    const int slot = cacheSlot(location);
    if (slot >= 0) {
        if (m_intCache[slot] == value) return;
        m_intCache[slot] = value;
    }
    TavGPUContext::sharedGL().glUniform1i(location, value);
}

// Floats compare with ==, so a NaN never matches the cache and is always sent.
void TavGPUProgram::setUniformFloatForUniformIndex(GLfloat value, GLint location)
{
    if (location < 0) return;
    const int slot = cacheSlot(location);
    if (slot >= 0) {
        if (m_floatCache[slot] == value) return;
        m_floatCache[slot] = value;
    }
    TavGPUContext::sharedGL().glUniform1f(location, value);
}

void TavGPUProgram::setUniformFloat1Float2ForUniformIndex(GLfloat x, GLfloat y, GLint location)
{
    if (location < 0) return;
    const int slot = cacheSlot(location);
    if (slot >= 0) {
        // These caches are shared with the three-value setter. GL gives different uniforms
        // different locations, so a vec2 and a vec3 do not disturb each other's slots.
        if (m_vectorCache1[slot] == x && m_vectorCache2[slot] == y) return;
        m_vectorCache1[slot] = x;
        m_vectorCache2[slot] = y;
    }
    TavGPUContext::sharedGL().glUniform2f(location, x, y);
}

void TavGPUProgram::setUniformFloat1Float2Float3ForUniformIndex(GLfloat x, GLfloat y, GLfloat z, GLint location)
{
    if (location < 0) return;
    const int slot = cacheSlot(location);
    if (slot >= 0) {
        if (m_vectorCache1[slot] == x && m_vectorCache2[slot] == y && m_vectorCache3[slot] == z) return;
        m_vectorCache1[slot] = x;
        m_vectorCache2[slot] = y;
        m_vectorCache3[slot] = z;
    }
    TavGPUContext::sharedGL().glUniform3f(location, x, y, z);
}

void TavGPUProgram::setUniformIntForUniformName(GLint value, const QString& name)
{
    const auto found = m_uniforms.find(name);
    if (found != m_uniforms.end()) setUniformIntForUniformIndex(value, found->second);
}

void TavGPUProgram::setUniformFloatForUniformName(GLfloat value, const QString& name)
{
    const auto found = m_uniforms.find(name);
    if (found != m_uniforms.end()) setUniformFloatForUniformIndex(value, found->second);
}

void TavGPUProgram::setUniformFloat1Float2ForUniformName(GLfloat x, GLfloat y, const QString& name)
{
    const auto found = m_uniforms.find(name);
    if (found != m_uniforms.end()) setUniformFloat1Float2ForUniformIndex(x, y, found->second);
}

void TavGPUProgram::setUniformFloat1Float2Float3ForUniformName(GLfloat x, GLfloat y, GLfloat z, const QString& name)
{
    const auto found = m_uniforms.find(name);
    if (found != m_uniforms.end()) setUniformFloat1Float2Float3ForUniformIndex(x, y, z, found->second);
}

QString TavGPUProgram::description() const
{
    return QStringLiteral("VERTEX: %1 // FRAGMENT: %2").arg(m_vertexSource, m_fragmentSource);
}

void TavGPUProgram::reportFailure(const QString& what, const QString& log)
{
    const QString message = what + QStringLiteral(" failed: ") + log;
    // Earlier messages are kept: a failed vertex compile followed by a failed link leaves two
    // entries, separated by a line break.
    if (!m_infoLog.isEmpty()) m_infoLog += QLatin1Char('\n');
    m_infoLog += message;
    qCWarning(lcGpu).noquote() << message;
    TavBreadcrumbs::leave(QStringLiteral("GPU ") + message.simplified());
}
