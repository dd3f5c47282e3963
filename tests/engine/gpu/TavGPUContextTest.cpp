/*
 * Compares GL's own state, read back through queries, with the number of GL calls that the shared
 * context's caches let through. The context outlives each test, so the fixture drops cached
 * texture and framebuffer bindings and zeroes the call counts beforehand, then deletes the GL
 * objects it made. The binding tests share one path: make a texture or framebuffer, reset the
 * counts, bind through the context, then check counts and state. Counts add up until the next
 * reset, so the order of binds, checks and resets matters.
 */
#include "engine/gpu/TavGLFunctions.h"
#include "engine/gpu/TavGPUContext.h"
#include "engine/gpu/TavGPUProgram.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Owns each texture and framebuffer name that its helpers hand out, so tests use the names without
// deleting them.
class GPUContextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A binding cached by an earlier test could otherwise suppress the first bind here, above
        // all when GL hands out a deleted name again.
        ctx.unbindTexture();
        ctx.unbindFramebuffer();
        // Comes last because the unbinds above can issue counted calls themselves.
        gl().resetCallCounts();
    }

    void TearDown() override
    {
        ctx.unbindFramebuffer();
        ctx.unbindTexture();
        if (!m_framebuffers.empty()) gl().glDeleteFramebuffers(GLsizei(m_framebuffers.size()), m_framebuffers.data());
        if (!m_textures.empty()) gl().glDeleteTextures(GLsizei(m_textures.size()), m_textures.data());
        // GL keeps an error until it is asked for, so one raised anywhere in the test, or by the
        // deletions above, fails here.
        EXPECT_EQ(gl().glGetError(), GLenum(GL_NO_ERROR));
    }

    TavGLFunctions& gl() { return ctx.gl(); }

    // Allocates pixels without filling them, so the contents are undefined until something is
    // uploaded or drawn. The texture stays bound in unit 0, nearest and clamped, which is the
    // starting point for later call counts.
    GLuint makeTexture(int width, int height)
    {
        GLuint texture = 0;
        gl().glGenTextures(1, &texture);
        m_textures.push_back(texture);
        ctx.bindGLTextureInUnitMinFilterMagFilterWithClamp(texture, GL_TEXTURE0, GL_NEAREST, GL_NEAREST,
                                                           GL_CLAMP_TO_EDGE);
        // Acts on the texture in the active unit, which the bind above selected. Level 0 is
        // enough, as the filters used here read no mipmaps.
        gl().glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        return texture;
    }

    // The texture needs storage already, or the completeness check fails. The framebuffer stays
    // bound with a size of 0 by 0, so a later bind with a real size differs from the cache and
    // reaches GL.
    GLuint makeFramebuffer(GLuint texture)
    {
        GLuint framebuffer = 0;
        gl().glGenFramebuffers(1, &framebuffer);
        m_framebuffers.push_back(framebuffer);
        // Attaching works on the bound framebuffer, so the bind has to come first.
        ctx.bindFramebufferWithSizeWithTexture(framebuffer, {0, 0}, texture);
        gl().glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
        EXPECT_EQ(gl().glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));
        return framebuffer;
    }

    // What GL has bound in the unit that is selected now.
    GLint textureParameter(GLenum name)
    {
        GLint value = 0;
        gl().glGetTexParameteriv(GL_TEXTURE_2D, name, &value);
        return value;
    }

    // Has room for one value only. GL_VIEWPORT, for which GL writes four, needs an array of its
    // own.
    GLint integer(GLenum name)
    {
        GLint value = 0;
        gl().glGetIntegerv(name, &value);
        return value;
    }

    // textureCalls() fills this by position, so the members and its initializer must keep the same
    // order.
    struct Calls {
        int activeTexture, bindTexture, texParameter;
    };
    Calls textureCalls()
    {
        return {gl().callCount("glActiveTexture"), gl().callCount("glBindTexture"), gl().callCount("glTexParameteri")};
    }

    TavGPUContext& ctx = TavGPUContext::sharedContext();

private:
    std::vector<GLuint> m_textures;
    std::vector<GLuint> m_framebuffers;
};

// Checks the three counts and then resets them, so each use measures just the calls made since the
// previous one. As a macro it reports a failure at the line of the test that uses it.
#define EXPECT_TEXTURE_CALLS(active, bind, parameters)            \
    do {                                                          \
        const Calls calls = textureCalls();                       \
        EXPECT_EQ(calls.activeTexture, active) << "glActiveTexture"; \
        EXPECT_EQ(calls.bindTexture, bind) << "glBindTexture";    \
        EXPECT_EQ(calls.texParameter, parameters) << "glTexParameteri"; \
        gl().resetCallCounts();                                   \
    } while (false)

TEST_F(GPUContextTest, EngineContextIsTheApplicationsSharedContextWithNeutralState)
{
    EXPECT_EQ(ctx.context(), QOpenGLContext::globalShareContext());
    // Qt reports -1 for a depth size that was never set, so -1 and 0 both count as having no depth
    // buffer.
    EXPECT_EQ(ctx.context()->format().depthBufferSize() > 0, false);
    // A core profile rejects glGetString(GL_EXTENSIONS), which the extension test below depends
    // on.
    EXPECT_NE(ctx.context()->format().profile(), QSurfaceFormat::CoreProfile);

    gl();
    // GL_DITHER is the one capability here that GL enables by default, so it has to be turned off
    // explicitly.
    for (GLenum capability : {GL_DITHER, GL_STENCIL_TEST, GL_DEPTH_TEST, GL_BLEND})
        EXPECT_FALSE(gl().glIsEnabled(capability)) << capability;
    EXPECT_EQ(integer(GL_PACK_ALIGNMENT), 4);
    EXPECT_EQ(integer(GL_UNPACK_ALIGNMENT), 4);

    EXPECT_GE(TavGPUContext::maxTextureSize(), 2048);
    EXPECT_GE(TavGPUContext::maxTextureUnits(), 8);  // every pass uses units 0 to 7
    EXPECT_EQ(TavGPUContext::minTextureSize(), 64);
}

TEST_F(GPUContextTest, UseAsCurrentContextTakesTheContextBack)
{
    QOffscreenSurface otherSurface;
    otherSurface.create();
    QOpenGLContext other;
    ASSERT_TRUE(other.create());
    // A thread has one current context, so this displaces the engine's.
    ASSERT_TRUE(other.makeCurrent(&otherSurface));

    ctx.useAsCurrentContext();
    EXPECT_EQ(QOpenGLContext::currentContext(), ctx.context());
    // The engine's context must return on another surface, since otherSurface is destroyed when
    // the test ends.
    EXPECT_NE(QOpenGLContext::currentContext()->surface(), &otherSurface);

    // The engine's GL calls always land in the engine's context.
    other.makeCurrent(&otherSurface);
    // The result is unused: fetching the functions is enough to switch contexts.
    gl();
    EXPECT_EQ(QOpenGLContext::currentContext(), ctx.context());
}

// Each bind here selects its unit, even a repeated one, so the active unit is known afterwards.
// The bind itself and the four sampling parameters are skipped one by one when the cache already
// holds the value.
TEST_F(GPUContextTest, RepeatedTextureBindOnlySelectsTheUnit)
{
    const GLuint texture = makeTexture(4, 4);  // nearest, clamped
    gl().resetCallCounts();

    ctx.bindGLTextureInUnitMinFilterMagFilterWithClamp(texture, GL_TEXTURE3, GL_LINEAR, GL_NEAREST, GL_CLAMP_TO_EDGE);
    EXPECT_TEXTURE_CALLS(1, 1, 1);  // only the minification filter differs from the texture's own
    EXPECT_EQ(integer(GL_ACTIVE_TEXTURE), GL_TEXTURE3);
    EXPECT_EQ(GLuint(integer(GL_TEXTURE_BINDING_2D)), texture);
    EXPECT_EQ(textureParameter(GL_TEXTURE_MIN_FILTER), GL_LINEAR);
    EXPECT_EQ(textureParameter(GL_TEXTURE_MAG_FILTER), GL_NEAREST);

    ctx.bindGLTextureInUnitMinFilterMagFilterWithClamp(texture, GL_TEXTURE3, GL_LINEAR, GL_NEAREST, GL_CLAMP_TO_EDGE);
    EXPECT_TEXTURE_CALLS(1, 0, 0);

    ctx.bindGLTextureInUnitMinFilterMagFilterWithClamp(texture, GL_TEXTURE3, GL_LINEAR, GL_NEAREST, GL_REPEAT);
    // The single wrap argument sets both S and T, hence two parameter calls, while the unchanged
    // filters send none.
    EXPECT_TEXTURE_CALLS(1, 0, 2);
    EXPECT_EQ(textureParameter(GL_TEXTURE_WRAP_S), GL_REPEAT);
    EXPECT_EQ(textureParameter(GL_TEXTURE_WRAP_T), GL_REPEAT);

    // The same texture in another unit with the same sampling only binds it there.
    ctx.bindGLTextureInUnitMinFilterMagFilterWithClamp(texture, GL_TEXTURE4, GL_LINEAR, GL_NEAREST, GL_REPEAT);
    EXPECT_TEXTURE_CALLS(1, 1, 0);
}

// Sampling state belongs to the texture object: binding it elsewhere with other filters changes it
// for every unit, so a later bind in the first unit must set its filters again.
TEST_F(GPUContextTest, SamplingStateFollowsTheTextureAcrossUnits)
{
    struct Bind {
        GLenum unit;
        GLint filter, wrap;
    };
    // The third entry repeats the first after unit 4 has made the texture linear and repeating. A
    // cache kept per unit would see nothing new and leave those values in place. The fifth asks
    // unit 3 for linear, which the fourth has already given the texture.
    const Bind binds[] = {{GL_TEXTURE3, GL_NEAREST, GL_CLAMP_TO_EDGE},
                          {GL_TEXTURE4, GL_LINEAR, GL_REPEAT},
                          {GL_TEXTURE3, GL_NEAREST, GL_CLAMP_TO_EDGE},
                          {GL_TEXTURE4, GL_LINEAR, GL_CLAMP_TO_EDGE},
                          {GL_TEXTURE3, GL_LINEAR, GL_CLAMP_TO_EDGE}};
    const GLuint texture = makeTexture(4, 4);
    for (const Bind& bind : binds) {
        ctx.bindGLTextureInUnitMinFilterMagFilterWithClamp(texture, bind.unit, bind.filter, bind.filter, bind.wrap);
        const std::string step = "unit " + std::to_string(bind.unit - GL_TEXTURE0);
        EXPECT_EQ(integer(GL_ACTIVE_TEXTURE), GLint(bind.unit)) << step;
        EXPECT_EQ(GLuint(integer(GL_TEXTURE_BINDING_2D)), texture) << step;
        EXPECT_EQ(textureParameter(GL_TEXTURE_MIN_FILTER), bind.filter) << step;
        EXPECT_EQ(textureParameter(GL_TEXTURE_MAG_FILTER), bind.filter) << step;
        EXPECT_EQ(textureParameter(GL_TEXTURE_WRAP_S), bind.wrap) << step;
        EXPECT_EQ(textureParameter(GL_TEXTURE_WRAP_T), bind.wrap) << step;
    }
}

TEST_F(GPUContextTest, UnbindTextureMakesTheNextBindReachGL)
{
    const GLuint texture = makeTexture(4, 4);
    ctx.bindGLTextureInUnitMinFilterMagFilterWithClamp(texture, GL_TEXTURE2, GL_NEAREST, GL_NEAREST, GL_CLAMP_TO_EDGE);
    ctx.unbindTexture();
    gl().resetCallCounts();

    // GL's own bindings are left alone; only the cache forgets.
    EXPECT_EQ(GLuint(integer(GL_TEXTURE_BINDING_2D)), texture);
    ctx.bindGLTextureInUnitMinFilterMagFilterWithClamp(texture, GL_TEXTURE2, GL_NEAREST, GL_NEAREST, GL_CLAMP_TO_EDGE);
    // One unit selection, one bind and all four parameters: the cache forgets the sampling values
    // along with the binding, although GL still has both.
    EXPECT_TEXTURE_CALLS(1, 1, 4);
}

// The check has to come before glActiveTexture, because a unit that GL lacks would record an error
// and fail TearDown as well.
TEST_F(GPUContextTest, TextureUnitBeyondTheCacheIsRejected)
{
    EXPECT_THROW(ctx.bindGLTextureInUnitMinFilterMagFilterWithClamp(0, GL_TEXTURE0 + 1000, GL_NEAREST, GL_NEAREST,
                                                                    GL_CLAMP_TO_EDGE),
                 std::logic_error);
}

TEST_F(GPUContextTest, FramebufferRebindsOnANewSizeWithATruncatedViewport)
{
    const GLuint texture = makeTexture(64, 64);
    const GLuint framebuffer = makeFramebuffer(texture);
    auto viewport = [&] {
        GLint box[4] = {};
        gl().glGetIntegerv(GL_VIEWPORT, box);
        return std::vector<GLint>(box, box + 4);
    };

    ctx.bindFramebufferWithSizeWithTexture(framebuffer, {40.9, 20.5}, texture);
    // Fractions are cut off; rounding 40.9 would have given 41.
    EXPECT_EQ(viewport(), (std::vector<GLint>{0, 0, 40, 20}));
    EXPECT_EQ(GLuint(integer(GL_FRAMEBUFFER_BINDING)), framebuffer);
    gl().resetCallCounts();

    ctx.bindFramebufferWithSizeWithTexture(framebuffer, {40.9, 20.5}, texture);
    EXPECT_EQ(gl().callCount("glBindFramebuffer"), 0);
    EXPECT_EQ(gl().callCount("glViewport"), 0);

    // Only the height changes, from 20.5 to 33.99, and that is enough to bind again and renew the
    // viewport.
    ctx.bindFramebufferWithSizeWithTexture(framebuffer, {40.9, 33.99}, texture);
    EXPECT_EQ(gl().callCount("glBindFramebuffer"), 1);
    EXPECT_EQ(viewport(), (std::vector<GLint>{0, 0, 40, 33}));

    ctx.unbindFramebuffer();
    EXPECT_EQ(integer(GL_FRAMEBUFFER_BINDING), 0);
    // Unbinding leaves an empty viewport, so the next bind must set it again even for a size used
    // before.
    EXPECT_EQ(viewport(), (std::vector<GLint>{0, 0, 0, 0}));
    gl().resetCallCounts();
    ctx.bindFramebufferWithSizeWithTexture(framebuffer, {40.9, 33.99}, texture);
    EXPECT_EQ(gl().callCount("glBindFramebuffer"), 1);
    EXPECT_EQ(viewport(), (std::vector<GLint>{0, 0, 40, 33}));
}

// A box read back comes from the framebuffer asked for, while the one drawn into stays bound for
// drawing and for the cached binding.
TEST_F(GPUContextTest, ReadingABoxLeavesTheFramebufferDrawnIntoBound)
{
    const GLuint readTexture = makeTexture(4, 3);
    const GLuint read = makeFramebuffer(readTexture);
    // Four pixels by three rows of four bytes give the values 0 to 47, all distinct, so a
    // misplaced byte shows up.
    std::vector<uint8_t> rows(4 * 3 * 4);
    for (size_t i = 0; i < rows.size(); ++i) rows[i] = uint8_t(i);
    // The upload goes to whatever the active unit holds, so the texture is named again here
    // instead of relying on what makeFramebuffer left.
    ctx.bindGLTextureInUnitMinFilterMagFilterWithClamp(readTexture, GL_TEXTURE0, GL_NEAREST, GL_NEAREST, GL_CLAMP_TO_EDGE);
    gl().glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 4, 3, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    const GLuint drawnTexture = makeTexture(8, 8);
    const GLuint drawn = makeFramebuffer(drawnTexture);
    // Puts the 8 by 8 size into the cache, so that the identical bind at the end counts as a
    // repeat.
    ctx.bindFramebufferWithSizeWithTexture(drawn, {8, 8}, drawnTexture);

    // Pixels 1 … 3 of rows 1 and 2 into rows of 6 pixels, the last 3 pixels of each left alone.
    std::vector<uint8_t> copy(6 * 2 * 4, 0xee);
    ctx.readBoxOfFramebuffer(read, {4, 3}, 1, 1, 3, 2, GL_RGBA, GL_UNSIGNED_BYTE, 6, copy.data());
    for (int row = 0; row < 2; ++row) {
        // Rows are 6 * 4 = 24 bytes apart in the copy and 4 * 4 = 16 in the source, and the extra
        // 4 skips column 0. For row 0, byte 0, copy[0] is compared with rows[20], the pixel in
        // column 1 of row 1.
        for (int byte = 0; byte < 12; ++byte) EXPECT_EQ(copy[size_t(row * 24 + byte)], rows[size_t((row + 1) * 16 + 4 + byte)]);
        for (int byte = 12; byte < 24; ++byte) EXPECT_EQ(copy[size_t(row * 24 + byte)], 0xee);
    }
    EXPECT_EQ(GLuint(integer(GL_DRAW_FRAMEBUFFER_BINDING)), drawn);
    // An ordinary framebuffer bind sets the draw and read targets together, so the read target has
    // to be put back for the cached binding to stay true of both.
    EXPECT_EQ(GLuint(integer(GL_READ_FRAMEBUFFER_BINDING)), drawn);
    gl().resetCallCounts();
    ctx.bindFramebufferWithSizeWithTexture(drawn, {8, 8}, drawnTexture);
    EXPECT_EQ(gl().callCount("glBindFramebuffer"), 0);
}

TEST_F(GPUContextTest, ExtensionsMatchWholeNamesOnly)
{
    const QStringList listed = QString::fromLatin1(reinterpret_cast<const char*>(gl().glGetString(GL_EXTENSIONS)))
                                   .split(QLatin1Char(' '), Qt::SkipEmptyParts);
    ASSERT_FALSE(listed.isEmpty());
    // The first and last names sit at the ends of the string, where a search that expects a space
    // on both sides would miss them.
    for (const QString& name : {listed.first(), listed.last()}) {
        EXPECT_TRUE(TavGPUContext::deviceSupportsOpenGLESExtension(name)) << name.toStdString();
        for (const QString& near : {name.chopped(1), name + QLatin1Char('_'), name.toLower()}) {
            // One extension's name can be the beginning of another's, so a near name may be listed
            // itself and is then rightly supported.
            if (listed.contains(near)) continue;
            EXPECT_FALSE(TavGPUContext::deviceSupportsOpenGLESExtension(near)) << near.toStdString();
        }
    }
    // A plain substring search finds an empty name in any string, so this case needs its own
    // answer.
    EXPECT_FALSE(TavGPUContext::deviceSupportsOpenGLESExtension(QString()));
    const QString fetch = QStringLiteral("GL_EXT_shader_framebuffer_fetch");
    EXPECT_EQ(TavGPUContext::deviceSupportsOpenGLESExtension(fetch), listed.contains(fetch));
}

TEST_F(GPUContextTest, FramebufferReadsFollowTheExtensionUnlessForcedOff)
{
    // Just the exact value 1 forces reads off; with the variable unset or different, the extension
    // decides.
    const bool forcedOff = qgetenv("TAVLORA_NO_FRAMEBUFFER_FETCH") == "1";
    EXPECT_EQ(TavGPUContext::deviceSupportsFramebufferReads(),
              !forcedOff &&
                  TavGPUContext::deviceSupportsOpenGLESExtension(QStringLiteral("GL_EXT_shader_framebuffer_fetch")));
}

TEST_F(GPUContextTest, ProgramCacheSharesProgramsBySourcePair)
{
    const QString vertex = QStringLiteral("attribute vec4 position; void main() { gl_Position = position; }");
    const QString fragment = QStringLiteral("void main() { gl_FragColor = vec4(1.0); }");
    const auto program = ctx.programForVertexShaderFragmentShader(vertex, fragment);
    ASSERT_TRUE(program);
    EXPECT_FALSE(program->initialized());  // compiled, linked by its first user
    EXPECT_EQ(ctx.programForVertexShaderFragmentShader(vertex, fragment), program);

    // Keeps the length and changes one character, so a key made from lengths alone would be
    // caught.
    QString oneCharOff = fragment;
    oneCharOff.replace(QStringLiteral("1.0"), QStringLiteral("0.0"));
    EXPECT_NE(ctx.programForVertexShaderFragmentShader(vertex, oneCharOff), program);
    // A trailing space means nothing to GLSL but still gives another program, because the key is
    // the text itself.
    EXPECT_NE(ctx.programForVertexShaderFragmentShader(vertex + QLatin1Char(' '), fragment), program);
}

TEST_F(GPUContextTest, ActiveProgramSwitchesOnlyOnChange)
{
    const auto program = ctx.programForVertexShaderFragmentShader(
        QStringLiteral("attribute vec4 position; void main() { gl_Position = position; }"),
        QStringLiteral("void main() { gl_FragColor = vec4(0.5); }"));
    // GL refuses to use a program that has not been linked, so this comes before activation.
    ASSERT_TRUE(program->link());

    TavGPUContext::setActiveShaderProgram(program);
    TavGPUContext::setActiveShaderProgram(program);
    EXPECT_EQ(gl().callCount("glUseProgram"), 1);
    EXPECT_EQ(ctx.currentShaderProgram(), program);
    EXPECT_EQ(GLuint(integer(GL_CURRENT_PROGRAM)), program->program());

    // Null is accepted and selects program 0, which also leaves no program active for the next
    // test.
    TavGPUContext::setActiveShaderProgram(nullptr);
    EXPECT_EQ(integer(GL_CURRENT_PROGRAM), 0);
}

// While a pixel pack buffer is bound, glReadPixels takes its pointer as an offset into that
// buffer, so a leftover binding would spoil reads into ordinary memory.
TEST_F(GPUContextTest, UnbindBufferClearsThePixelPackBinding)
{
    GLuint buffer = 0;
    gl().glGenBuffers(1, &buffer);
    gl().glBindBuffer(GL_PIXEL_PACK_BUFFER, buffer);
    ctx.unbindBuffer();
    EXPECT_EQ(integer(GL_PIXEL_PACK_BUFFER_BINDING), 0);
    gl().glDeleteBuffers(1, &buffer);
}

// A counted call that was not made gives 0, while a name that is not counted throws, so a misspelt
// name cannot pass for zero calls.
TEST_F(GPUContextTest, CallCountsKnowOnlyTheCountedCalls)
{
    EXPECT_EQ(gl().callCount("glUniform3f"), 0);
    EXPECT_THROW(gl().callCount("glDrawArrays"), std::invalid_argument);
}

}  // namespace
