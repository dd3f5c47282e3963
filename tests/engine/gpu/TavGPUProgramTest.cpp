/*
 * Follows shader programs through compiling, linking and sending uniforms, checked by counted GL
 * calls, GL queries and the breadcrumb lines that failures leave. Creation compiles the shaders,
 * attributes are added before the link that fixes their locations, and uniform names are looked up
 * after it. The uniform tests then activate the program and reset the counts before they send
 * values. The fixture collects breadcrumbs during a test and afterwards clears the observer, the
 * active program and pending GL errors.
 */
#include "engine/gpu/TavGLFunctions.h"
#include "engine/gpu/TavGPUContext.h"
#include "engine/gpu/TavGPUProgram.h"
#include "platform/TavBreadcrumbs.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

const QString kVertex = QStringLiteral("attribute vec4 position; void main() { gl_Position = position; }");

class GPUProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The lambda captures this fixture, so TearDown must remove it before the fixture is
        // destroyed.
        TavBreadcrumbs::setObserver([this](const QString& line) { breadcrumbs.append(line); });
        gl().resetCallCounts();
    }
    void TearDown() override
    {
        TavBreadcrumbs::setObserver({});
        TavGPUContext::setActiveShaderProgram(nullptr);
        // GL may hold several errors, and each query takes one. Sending to locations that a
        // program lacks raises them on purpose, so they are drained here before they can fail
        // another test's error check.
        while (gl().glGetError() != GL_NO_ERROR) {
        }
    }

    TavGLFunctions& gl() { return TavGPUContext::sharedContext().gl(); }

    // A program of its own (not from the shared cache), so that its value caches start fresh.
    std::shared_ptr<TavGPUProgram> program(const QString& vertex, const QString& fragment)
    {
        return TavGPUProgram::createWithVertexShaderStringFragmentShaderString(vertex, fragment);
    }

    QStringList breadcrumbs;
};

TEST_F(GPUProgramTest, UniformValuesAreSentOnlyWhenTheyChange)
{
    // Each uniform feeds the output colour, because the linker may drop unused ones, which then
    // have no location.
    const auto uniforms = program(kVertex, QStringLiteral(
        "uniform int count; uniform float amount; uniform vec2 offset; uniform vec3 tint;"
        "void main() { gl_FragColor = vec4(float(count) + amount, offset.x + offset.y, tint.x + tint.y + tint.z, 1.0); }"));
    uniforms->addAttribute(QStringLiteral("position"));
    ASSERT_TRUE(uniforms->link()) << uniforms->infoLog().toStdString();
    // The glUniform calls write to the active program, so activation must come before any value is
    // sent.
    TavGPUContext::setActiveShaderProgram(uniforms);
    for (const char* name : {"count", "amount", "offset", "tint", "undeclared"})
        uniforms->updateUniformIndex(QString::fromLatin1(name));
    gl().resetCallCounts();

    uniforms->setUniformIntForUniformName(0, QStringLiteral("count"));  // GL's value after linking
    EXPECT_EQ(gl().callCount("glUniform1i"), 0);
    uniforms->setUniformIntForUniformName(1, QStringLiteral("count"));
    uniforms->setUniformIntForUniformName(1, QStringLiteral("count"));
    EXPECT_EQ(gl().callCount("glUniform1i"), 1);
    // The count cannot tell which value arrived, so it is read back from GL.
    GLint sent = 0;
    gl().glGetUniformiv(uniforms->program(), uniforms->uniformIndex(QStringLiteral("count")), &sent);
    EXPECT_EQ(sent, 1);

    // NaN is unequal even to itself, so a comparison with the cached value finds a change each
    // time and both calls are sent.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    uniforms->setUniformFloatForUniformName(nan, QStringLiteral("amount"));
    uniforms->setUniformFloatForUniformName(nan, QStringLiteral("amount"));
    EXPECT_EQ(gl().callCount("glUniform1f"), 2);

    uniforms->setUniformFloat1Float2ForUniformName(0, 0, QStringLiteral("offset"));
    EXPECT_EQ(gl().callCount("glUniform2f"), 0);
    // One changed component is enough to send the pair, so the comparison has to cover both.
    uniforms->setUniformFloat1Float2ForUniformName(0, 2, QStringLiteral("offset"));
    EXPECT_EQ(gl().callCount("glUniform2f"), 1);
    GLfloat pair[2] = {};
    gl().glGetUniformfv(uniforms->program(), uniforms->uniformIndex(QStringLiteral("offset")), pair);
    EXPECT_EQ(pair[1], 2.0f);

    // Only the third component differs from the initial zeros: the first call is sent, the repeat
    // is not.
    uniforms->setUniformFloat1Float2Float3ForUniformName(0, 0, 3, QStringLiteral("tint"));
    uniforms->setUniformFloat1Float2Float3ForUniformName(0, 0, 3, QStringLiteral("tint"));
    EXPECT_EQ(gl().callCount("glUniform3f"), 1);

    // Names that were never looked up, or that the program does not have, send nothing.
    uniforms->setUniformIntForUniformName(5, QStringLiteral("undeclared"));
    uniforms->setUniformFloatForUniformName(5, QStringLiteral("neverLookedUp"));
    // The counts have not been reset since the first value was set, so 1 and 2 are the earlier
    // totals, unchanged.
    EXPECT_EQ(gl().callCount("glUniform1i"), 1);
    EXPECT_EQ(gl().callCount("glUniform1f"), 2);
}

// Locations past the caches are sent every time rather than cached.
TEST_F(GPUProgramTest, LocationsBeyondTheCachesAreSentEveryTime)
{
    const auto plain = program(kVertex, QStringLiteral("void main() { gl_FragColor = vec4(1.0); }"));
    ASSERT_TRUE(plain->link());
    TavGPUContext::setActiveShaderProgram(plain);
    gl().resetCallCounts();
    for (int i = 0; i < 2; ++i) {
        // The location is the last argument. The values are zero, as GL's are after linking, so a
        // cache that covered these locations would send nothing.
        plain->setUniformIntForUniformIndex(0, 1000);
        plain->setUniformFloatForUniformIndex(0, 1000);
        plain->setUniformFloat1Float2ForUniformIndex(0, 0, 4096);
        plain->setUniformFloat1Float2Float3ForUniformIndex(0, 0, 0, 4096);
    }
    for (const char* call : {"glUniform1i", "glUniform1f", "glUniform2f", "glUniform3f"})
        EXPECT_EQ(gl().callCount(call), 2) << call;
}

TEST_F(GPUProgramTest, AttributesKeepTheirFirstLocation)
{
    const auto twoInputs = program(
        QStringLiteral("attribute vec4 position; attribute vec4 coordinate; varying vec4 v;"
                       "void main() { gl_Position = position; v = coordinate; }"),
        QStringLiteral("varying vec4 v; void main() { gl_FragColor = v; }"));
    // Added in the reverse of the declaration order, so locations 0 and 1 must come from these
    // calls. Adding coordinate again neither moves it nor takes a new location.
    twoInputs->addAttribute(QStringLiteral("coordinate"));
    twoInputs->addAttribute(QStringLiteral("position"));
    twoInputs->addAttribute(QStringLiteral("coordinate"));
    EXPECT_EQ(twoInputs->attributes(), (QStringList{QStringLiteral("coordinate"), QStringLiteral("position")}));
    EXPECT_EQ(twoInputs->attributeIndex(QStringLiteral("position")), 1);
    EXPECT_EQ(twoInputs->attributeIndex(QStringLiteral("missing")), -1);

    ASSERT_TRUE(twoInputs->link()) << twoInputs->infoLog().toStdString();
    EXPECT_EQ(gl().glGetAttribLocation(twoInputs->program(), "coordinate"), 0);
    EXPECT_EQ(gl().glGetAttribLocation(twoInputs->program(), "position"), 1);
    EXPECT_TRUE(twoInputs->initialized());
    // A successful link releases both shaders and sets their names to zero.
    EXPECT_EQ(twoInputs->vertexShader(), 0u);
    EXPECT_EQ(twoInputs->fragmentShader(), 0u);
    EXPECT_TRUE(twoInputs->infoLog().isEmpty());
    EXPECT_TRUE(breadcrumbs.isEmpty());
}

TEST_F(GPUProgramTest, CompileFailureIsReportedWithTheCompilerLog)
{
    // Creation still returns a program when a shader does not compile; the failure shows in its
    // log and breadcrumb.
    const auto broken =
        program(kVertex, QStringLiteral("void main() { gl_FragColor = undeclaredColour; }"));
    EXPECT_TRUE(broken->infoLog().contains(QStringLiteral("fragment shader compile failed")));
    EXPECT_TRUE(broken->infoLog().contains(QStringLiteral("undeclaredColour"))) << broken->infoLog().toStdString();
    ASSERT_EQ(breadcrumbs.size(), 1);
    EXPECT_TRUE(breadcrumbs.first().contains(QStringLiteral("undeclaredColour")));

    EXPECT_FALSE(broken->link());
    EXPECT_FALSE(broken->initialized());
    EXPECT_EQ(breadcrumbs.size(), 2);  // and the link failure
}

TEST_F(GPUProgramTest, FailedLinkKeepsTheShadersUntilALaterLinkSucceeds)
{
    // Compiles, but a program without main() cannot link.
    const auto noMain = program(QStringLiteral("attribute vec4 position; vec4 helper() { return position; }"),
                                QStringLiteral("void main() { gl_FragColor = vec4(1.0); }"));
    // An empty log means both shaders compiled, so the failure below belongs to the link alone.
    EXPECT_TRUE(noMain->infoLog().isEmpty());
    const GLuint vertexShader = noMain->vertexShader();
    const GLuint fragmentShader = noMain->fragmentShader();

    EXPECT_FALSE(noMain->link());
    EXPECT_FALSE(noMain->initialized());
    EXPECT_EQ(noMain->vertexShader(), vertexShader);
    EXPECT_EQ(noMain->fragmentShader(), fragmentShader);
    // Both shaders stay attached after the failure, which is what lets a later link succeed on the
    // same program.
    GLint attached = 0;
    gl().glGetProgramiv(noMain->program(), GL_ATTACHED_SHADERS, &attached);
    EXPECT_EQ(attached, 2);
    EXPECT_TRUE(noMain->infoLog().contains(QStringLiteral("program link failed")));
    // Longer than the prefix alone, so the linker's own message follows it.
    EXPECT_GT(noMain->infoLog().size(), QStringLiteral("program link failed: ").size());
    ASSERT_EQ(breadcrumbs.size(), 1);
    EXPECT_TRUE(breadcrumbs.first().contains(QStringLiteral("link")));

    // Every later user tries again; the failure is reported once.
    EXPECT_FALSE(noMain->link());
    EXPECT_EQ(breadcrumbs.size(), 1);

    // Desktop GL links several vertex shaders into one program. This one supplies main() and calls
    // the helper() that is already attached, so the same program can now link.
    const GLuint mainShader = gl().glCreateShader(GL_VERTEX_SHADER);
    const char* source = "vec4 helper(); void main() { gl_Position = helper(); }";
    gl().glShaderSource(mainShader, 1, &source, nullptr);
    gl().glCompileShader(mainShader);
    gl().glAttachShader(noMain->program(), mainShader);
    EXPECT_TRUE(noMain->link()) << noMain->infoLog().toStdString();
    EXPECT_TRUE(noMain->initialized());
    EXPECT_EQ(noMain->vertexShader(), 0u);
    EXPECT_EQ(noMain->fragmentShader(), 0u);
    // A deleted shader that is still attached is only flagged, and its name can be queried. Were
    // it detached as well, the name would be gone and the query would leave GL_FALSE.
    for (GLuint shader : {vertexShader, fragmentShader}) {
        GLint deleted = GL_FALSE;
        gl().glGetShaderiv(shader, GL_DELETE_STATUS, &deleted);
        EXPECT_EQ(deleted, GL_TRUE);
    }
    // The test made this shader, so the test also gives it up; GL keeps it while it is attached.
    gl().glDeleteShader(mainShader);
}

TEST_F(GPUProgramTest, DescriptionNamesBothSources)
{
    const auto plain = program(kVertex, QStringLiteral("void main() { gl_FragColor = vec4(1.0); }"));
    // Both sources appear in full, vertex first, so programs that differ by a single character
    // have different descriptions.
    EXPECT_EQ(plain->description(), QStringLiteral("VERTEX: ") + kVertex +
                                        QStringLiteral(" // FRAGMENT: void main() { gl_FragColor = vec4(1.0); }"));
}

}  // namespace
