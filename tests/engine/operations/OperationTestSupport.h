#pragma once
// Storages with known pixels, read-backs, and small operations built from test shaders.

#include "tests/support/StorageJar.h"
#include "engine/gpu/TavGLFunctions.h"
#include "engine/gpu/TavGPUContext.h"
#include "engine/gpu/TavGPUProgram.h"
#include "engine/gpu/TavOperation2.h"
#include "engine/storage/TavStorage2.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace optest {

using Storage = std::shared_ptr<TavStorage2>;

// An RGBA8 storage whose pixel (x, y) is pixel(x, y).
inline Storage makeRGBA8(int width, int height, const std::function<std::array<uint8_t, 4>(int, int)>& pixel)
{
    Storage s = TavStorage2::createWithSizeColorFormat(TavSize(width, height), std::nullopt, 5);
    EXPECT_TRUE(s->lockInRAMToWrite());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            std::memcpy(s->data8() + size_t(y) * size_t(s->bytesPerRow()) + size_t(x) * 4, pixel(x, y).data(), 4);
    s->unlock();
    return s;
}

// A storage in every pixel distinct: red = x, green = y, blue = x + y, alpha 255 (mod 256).
inline Storage makePattern(int width, int height)
{
    return makeRGBA8(width, height, [](int x, int y) {
        return std::array<uint8_t, 4>{uint8_t(x), uint8_t(y), uint8_t(x + y), 255};
    });
}

inline std::vector<uint8_t> readRGBA8(TavStorage2& s)
{
    std::vector<uint8_t> bytes;
    if (!s.lockInRAMToRead()) {
        ADD_FAILURE() << "cannot read storage";
        return bytes;
    }
    for (int y = 0; y < s.height(); ++y) {
        const uint8_t* row = s.data8() + size_t(y) * size_t(s.bytesPerRow());
        bytes.insert(bytes.end(), row, row + size_t(s.width()) * 4);
    }
    s.unlock();
    return bytes;
}

inline std::array<uint8_t, 4> pixelAt(const std::vector<uint8_t>& rgba, int width, int x, int y)
{
    const size_t i = (size_t(y) * size_t(width) + size_t(x)) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

inline void expectPixelNear(const std::array<uint8_t, 4>& actual, const std::array<int, 4>& expected,
                            const char* where)
{
    for (size_t c = 0; c < 4; ++c) EXPECT_NEAR(int(actual[c]), expected[c], 1) << where << " channel " << c;
}


// An operation whose program is whatever the test gives it.
class ShaderOperation : public TavOperation2 {
public:
    static std::shared_ptr<ShaderOperation> withFragmentShader(const QString& fragment, bool twoInputs = false)
    {
        auto op = createOperation<ShaderOperation>();
        if (twoInputs) op->setGPUProgramWithVertexShaderFragmentShader(twoInputVertexShader(), fragment);
        else op->setGPUProgramWithFragmentShader(fragment);
        return op;
    }

    bool packOutput() const override { return m_packOutput; }
    bool allowFramebufferRead() const override { return m_allowFramebufferRead; }
    void setPackOutput(bool pack) { m_packOutput = pack; }
    void setAllowFramebufferRead(bool allow) { m_allowFramebufferRead = allow; }

    // The GPU pass sets these through the subclass; tests reach the auto-setters directly.
    using TavOperation2::autoSetDrawCircleUniforms;
    using TavOperation2::autoSetDrawStampSizeUniforms;
    using TavOperation2::autoSetGeneralBrightnessContrastUniforms;
    using TavOperation2::autoSetGradationUniform;
    using TavOperation2::autoSetHardEdgeUniform;
    using TavOperation2::autoSetInputAlpha2Uniform;
    using TavOperation2::autoSetInputAlphaUniform;
    using TavOperation2::autoSetUniformColorForInputColor;

    // Makes the operation's program current, as the pass does before setting uniforms.
    void activate()
    {
        setCurrentProgram(gpuProgram());
        TavGPUContext::setActiveShaderProgram(gpuProgram());
    }

    // Runs after the base's sampler units in every pass.
    std::function<void(ShaderOperation&)> extraUniforms;

protected:
    friend class TavOperation2;
    ShaderOperation() = default;
    void setUniforms() override
    {
        TavOperation2::setUniforms();
        if (extraUniforms) extraUniforms(*this);
    }

private:
    bool m_packOutput = false;
    bool m_allowFramebufferRead = false;
};

// The value GL holds for a float uniform of a linked program (NaN when the name is not active).
inline float uniformValue(const TavGPUProgram& program, const char* name)
{
    auto& gl = TavGPUContext::sharedContext().gl();
    const GLint location = gl.glGetUniformLocation(program.program(), name);
    if (location < 0) return std::numeric_limits<float>::quiet_NaN();
    GLfloat values[4] = {};
    gl.glGetUniformfv(program.program(), location, values);
    return values[0];
}

}  // namespace optest
