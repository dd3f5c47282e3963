#pragma once
// The engine's GL entry points. The calls whose redundancy the binding and uniform caches are
// meant to avoid are counted here, so that tests can see how many of them reached GL.

#include <QOpenGLExtraFunctions>

#include <array>

class TavGLFunctions : public QOpenGLExtraFunctions {
public:
    // The context must be current.
    explicit TavGLFunctions(QOpenGLContext* context) : QOpenGLExtraFunctions(context) {}

    // How often the named call ("glBindTexture") went to GL since the last reset.
    // Throws std::invalid_argument for a name that is not counted.
    int callCount(const char* glName) const;
    void resetCallCounts() { m_counts.fill(0); }

    // These hide the base class's functions of the same names: callers reach them through this
    // class, so each call is counted before it is forwarded.
    void glActiveTexture(GLenum texture)
    {
        count(ActiveTexture);
        QOpenGLExtraFunctions::glActiveTexture(texture);
    }
    void glBindTexture(GLenum target, GLuint texture)
    {
        count(BindTexture);
        QOpenGLExtraFunctions::glBindTexture(target, texture);
    }
    void glTexParameteri(GLenum target, GLenum name, GLint value)
    {
        count(TexParameteri);
        QOpenGLExtraFunctions::glTexParameteri(target, name, value);
    }
    void glBindFramebuffer(GLenum target, GLuint framebuffer)
    {
        count(BindFramebuffer);
        QOpenGLExtraFunctions::glBindFramebuffer(target, framebuffer);
    }
    void glViewport(GLint x, GLint y, GLsizei width, GLsizei height)
    {
        count(Viewport);
        QOpenGLExtraFunctions::glViewport(x, y, width, height);
    }
    void glUseProgram(GLuint program)
    {
        count(UseProgram);
        QOpenGLExtraFunctions::glUseProgram(program);
    }
    void glUniform1i(GLint location, GLint x)
    {
        count(Uniform1i);
        QOpenGLExtraFunctions::glUniform1i(location, x);
    }
    void glUniform1f(GLint location, GLfloat x)
    {
        count(Uniform1f);
        QOpenGLExtraFunctions::glUniform1f(location, x);
    }
    void glUniform2f(GLint location, GLfloat x, GLfloat y)
    {
        count(Uniform2f);
        QOpenGLExtraFunctions::glUniform2f(location, x, y);
    }
    void glUniform3f(GLint location, GLfloat x, GLfloat y, GLfloat z)
    {
        count(Uniform3f);
        QOpenGLExtraFunctions::glUniform3f(location, x, y, z);
    }
    void glBindBuffer(GLenum target, GLuint buffer)
    {
        count(BindBuffer);
        QOpenGLExtraFunctions::glBindBuffer(target, buffer);
    }
    void glFinish()
    {
        count(Finish);
        QOpenGLExtraFunctions::glFinish();
    }

private:
    enum Call {
        ActiveTexture,
        BindTexture,
        TexParameteri,
        BindFramebuffer,
        Viewport,
        UseProgram,
        Uniform1i,
        Uniform1f,
        Uniform2f,
        Uniform3f,
        BindBuffer,
        Finish,
        CallKinds
    };
    static constexpr std::array<const char*, CallKinds> kNames = {
        "glActiveTexture", "glBindTexture", "glTexParameteri", "glBindFramebuffer", "glViewport", "glUseProgram",
        "glUniform1i",     "glUniform1f",   "glUniform2f",     "glUniform3f",       "glBindBuffer",    "glFinish"};

    void count(Call call) { ++m_counts[call]; }

    std::array<int, CallKinds> m_counts{};
};
