// The dab passes compile their shader with the branches a dab decides fixed as constants. A pass
// so compiled must draw what the shader deciding every branch per pixel from its uniforms draws.

#include "DabTestSupport.h"

#include "engine/dabs/TavDrawGLMonoOperation.h"
#include "engine/dabs/TavDrawMonoFetchOperation.h"
#include "engine/dabs/TavDrawMonoOperation.h"

#include <gtest/gtest.h>

using dabtest::makeStorage;
using dabtest::readPixels;
using dabtest::Rgba;
using dabtest::Storage;

namespace {

// Both storages, the stamp size and the untrimmed output rect share this side, so they have to
// change together.
constexpr int kSwitchSide = 24;

// The same pass with every switch left to the shader.
template<class Pass>
class Unswitched : public Pass {
protected:
    // The constructor is protected, and createOperation() in TavOperation2 has to reach it.
    friend class ::TavOperation2;
    Unswitched() = default;
    // Fixes nothing, so each branch is decided from the uniforms. Because of override, a changed
    // signature in the base class stops the build instead of quietly leaving the switches on.
    void fixSwitches(TavDabSwitches&) const override {}
};

struct Case {
    const char* name;
    std::function<void(TavOperation2&)> set;
};

// Each entry lists only what differs from the settings made in drawn(). The empty first one
// therefore draws the plain image tip with a diameter of -1.
const Case kCases[] = {
    {"image tip", [](TavOperation2&) {}},
    {"image tip, hard edges, noise and gradation",
     [](TavOperation2& op) {
         op.setHardEdges(true);
         op.setDrawCircleRandomSeed(3.5f);
         op.setGradation(0.7f);
         op.setGradationAngle(0.4f);
         op.setGradationLength(20);
         op.setGradationCenter(TavPoint(4, 6));
     }},
    {"round tip with soft edge",
     [](TavOperation2& op) {
         op.setDrawCircleDiameter(17);
         op.setDrawCircleCenter(TavPoint(12, 11));
         op.setDrawCircleHardness(0.6f);
         op.setDrawCircleEdgeSoftness(2);
         // At 1, squeeze and tilt scale leave the circle round; the next case takes both below 1.
         op.setDrawCircleSqueeze(1);
         op.setDrawCircleTiltScale(1);
     }},
    {"squeezed, tilted and turned tip",
     [](TavOperation2& op) {
         op.setDrawCircleDiameter(20);
         op.setDrawCircleCenter(TavPoint(12, 12));
         op.setDrawCircleHardness(0.9f);
         op.setDrawCircleSqueeze(0.5f);
         op.setDrawCircleTiltScale(0.7f);
         op.setDrawCircleTiltAngle(0.3f);
         op.setDrawCircleAngle(0.8f);
     }},
    {"emboss, brightness and contrast, blending each stamp",
     [](TavOperation2& op) {
         op.setEmboss(0.4f);
         op.setBrightness(0.1f);
         op.setContrast(0.3f);
         op.setBlendEachStamp(true);
         op.setBlendMode(14);
     }},
    {"coverage only under a glazed cap",
     [](TavOperation2& op) {
         op.setApplyInputColor(false);
         op.setMaxAlpha(0.6f);
         op.setGlazing(1);
     }},
};

class DabSwitchesTest : public dabtest::PassTest<::testing::TestWithParam<const char*>> {
protected:
    std::shared_ptr<TavOperation2> pass(bool switched) const
    {
        const std::string name = GetParam();
        if (switched) return create(GetParam());
        if (name == "TavDrawMonoOperation") return TavOperation2::createOperation<Unswitched<TavDrawMonoOperation>>();
        if (name == "TavDrawMonoFetchOperation")
            return TavOperation2::createOperation<Unswitched<TavDrawMonoFetchOperation>>();
        // Reached by whichever name was not matched above, so a pass added to the instantiation
        // below needs its own branch here, or it would be compared with the wrong shader.
        return TavOperation2::createOperation<Unswitched<TavDrawGLMonoOperation>>();
    }

    // One dab of a radial tip over a tile of varied colours, drawn by the given pass.
    std::vector<Rgba> drawn(bool switched, const Case& c)
    {
        // Coverage falls linearly from the middle: 1 - 0.71 / 12 = 0.94 at (11, 11) and 0 in the
        // corners, where the distance is 16.3. Hard edges thus find values on both sides of their
        // threshold.
        const Storage tip = makeStorage(jar, kSwitchSide, kSwitchSide, 1, [](int x, int y) {
            return Rgba{std::max(0.0f, 1 - std::hypot(float(x) - 11.5f, float(y) - 11.5f) / 12), 0, 0, 0};
        });
        // The channels repeat at different periods, so neighbouring pixels differ, and the alpha
        // takes 0, 1/3, 2/3 and 1.
        const Storage tile = makeStorage(jar, kSwitchSide, kSwitchSide, 5, [](int x, int y) {
            return Rgba{float(x % 5) / 4, float(y % 3) / 2, float((x + y) % 7) / 6, float((x * y) % 4) / 3};
        });
        auto op = pass(switched);
        op->setDrawCircleDiameter(-1);
        op->setDrawCircleRandomSeed(-1);
        op->setStampSize(TavSize(kSwitchSide, kSwitchSide));
        op->setOutputUntrimmedRect(TavRect(0, 0, kSwitchSide, kSwitchSide));
        op->setInputAlpha(0.7f);
        op->setMaxAlpha(1);
        op->setApplyInputColor(true);
        op->setInputColorPixel(TavColor(0.8, 0.3, 0.1, 1));
        // Runs after the defaults so that a case can override them, such as the diameter of -1 by
        // 17.
        c.set(*op);
        // A pass with GL blending gets the old pixels from the blender; the others have to read
        // the tile as their first input while also drawing to it.
        if (!op->glBlending()) op->setInputStorage1(tile);
        op->setInputStorage2(tip);
        dabtest::runPass(*op, tile);
        return readPixels(*tile);
    }
};

}  // namespace

INSTANTIATE_TEST_SUITE_P(EveryDabPass, DabSwitchesTest,
                         ::testing::Values("TavDrawMonoOperation", "TavDrawMonoFetchOperation", "TavDrawGLMonoOperation"));

TEST_P(DabSwitchesTest, FixedBranchesDrawWhatPerPixelBranchesDraw)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const auto expected = drawn(false, c);
        const auto actual = drawn(true, c);
        ASSERT_EQ(actual.size(), expected.size());
        // Compared with a tolerance, since the two variants are different programs and their
        // arithmetic may round differently.
        for (size_t i = 0; i < actual.size(); ++i) dabtest::expectNear(actual[i], expected[i], "pixel " + std::to_string(i));
    }
}
