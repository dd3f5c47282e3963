#pragma once
// The free transform tool over an 80 x 40 block on a layer, driven by pointer gestures on a canvas
// shown one to one, with the document handing over the tool's temporary undo manager.

#include "engine/canvas/TavClosedLineHelper.h"
#include "engine/canvas/TavImageHelper.h"
#include "engine/canvas/TavLinesHelper.h"
#include "engine/image/TavImageSelect.h"
#include "engine/gpu/TavNode3.h"
#include "engine/layers/TavSelectable.h"
#include "engine/storage/TavMipmapBuffer.h"
#include "engine/storage/TavTiledBuffer.h"
#include "engine/presets/TavPresetContainer.h"
#include "engine/properties/TavProperty.h"
#include "engine/properties/TavUnitProcessor.h"
#include "engine/tools/TavFreeTransformTool.h"
#include "platform/TavUndoManager.h"
#include "tests/support/InertGuides.h"
#include "tests/engine/tools/PaintingToolFixture.h"
#include "util/TavPerspectiveTransform.h"

#include <QCoreApplication>

#include <numbers>

namespace freetransformtest {

constexpr double kPi = std::numbers::pi;

// The document's answers, plus the temporary undo manager a tool hands over.
class TransformDocument : public PaintingToolDocument {
public:
    std::shared_ptr<TavUndoManager> tempUndoManager;
    bool activeDocumentIsUsingTempUndoManager() const override { return tempUndoManager != nullptr; }
    void activeDocumentStartUsingTempUndoManager(const std::shared_ptr<TavUndoManager>& manager) override { tempUndoManager = manager; }
    void activeDocumentEndUsingTempUndoManager() override { tempUndoManager = nullptr; }
};

// Vertical and horizontal guide lines that snap each axis within 4 pixels.
class LineGuides : public InertGuides {
public:
    LineGuides(QList<double> xs, QList<double> ys) : m_xs(std::move(xs)), m_ys(std::move(ys)) {}
    TavPoint snappedLocation(const TavPoint& p) const override
    {
        return {nearest(m_xs, p.x).value_or(p.x), nearest(m_ys, p.y).value_or(p.y)};
    }
    TavPoint snappingDistance(const TavPoint& p) const override
    {
        const auto x = nearest(m_xs, p.x), y = nearest(m_ys, p.y);
        return {x ? std::abs(*x - p.x) : kNoSnappingDistance.x, y ? std::abs(*y - p.y) : kNoSnappingDistance.y};
    }
    void resetDynamic() override { ++dynamicResets; }
    int dynamicResets = 0;

private:
    static std::optional<double> nearest(const QList<double>& lines, double at)
    {
        std::optional<double> found;
        for (double line : lines)
            if (std::abs(line - at) <= 4 && (!found || std::abs(line - at) < std::abs(*found - at))) found = line;
        return found;
    }
    QList<double> m_xs, m_ys;
};

// The content is an opaque 80 x 40 block at (100, 100): corners TL (100, 100), TR (180, 100),
// BL (100, 140), BR (180, 140), centre (140, 120).
class FreeTransformTest : public PaintingToolTest {
protected:
    using Tool = TavFreeTransformTool;
    using Helper = Tool::Helper;

    FreeTransformTest() { document = transformDocument; }
    void SetUp() override
    {
        PaintingToolTest::SetUp();
        QImage picture(400, 300, QImage::Format_RGBA8888);
        picture.fill(Qt::transparent);
        for (int y = 100; y < 140; ++y)
            for (int x = 100; x < 180; ++x) picture.setPixelColor(x, y, Qt::white);
        addPictureLayer(picture);
        tools()->setTools({tool});
    }
    void TearDown() override
    {
        PaintingToolTest::TearDown();
        tools()->setTools({});
    }
    // Makes the tool active on the layer, then chooses the mode and sets the switches.
    void open(int mode = Tool::kScale, const QStringList& switchesOn = {}, const QStringList& switchesOff = {})
    {
        tools()->setActiveToolWithClass(Tool::kClassName);
        ASSERT_TRUE(tool->isActive());
        tool->properties()->setIntegerForKey(mode, QStringLiteral("mode"));
        for (const QString& key : switchesOn) tool->properties()->setBoolForKey(true, key);
        for (const QString& key : switchesOff) tool->properties()->setBoolForKey(false, key);
    }
    // A gesture from the point through the others, ended by a release at the last.
    void gesture(const QList<TavPoint>& points, bool shift = false)
    {
        TavModifierFlags::setCurrentFlags(shift ? TavModifierFlags::kShift : 0);
        press(*tool, points.first());
        for (const TavPoint& p : points.mid(1)) drag(*tool, p);
        release(*tool, points.last());
        TavModifierFlags::setCurrentFlags(0);
        QCoreApplication::processEvents();
    }
    // Drags the handle by the offset, in two equal steps.
    void dragHandle(const Helper& helper, TavPoint by, bool shift = false)
    {
        const TavPoint from = helper->locationInDocumentSpace();
        gesture({from, TavPoint(from.x + by.x / 2, from.y + by.y / 2), TavPoint(from.x + by.x, from.y + by.y)}, shift);
    }
    std::array<TavPoint, 4> corners() const { return tool->corners(); }
    int undoSteps() const { return transformDocument->tempUndoManager ? transformDocument->tempUndoManager->undoStepCount() : -1; }
    static void expectNear(TavPoint actual, TavPoint expected, double tolerance = 1e-4)
    {
        EXPECT_NEAR(actual.x, expected.x, tolerance);
        EXPECT_NEAR(actual.y, expected.y, tolerance);
    }
    static void expectCorners(const std::array<TavPoint, 4>& actual, const std::array<TavPoint, 4>& expected, double tolerance = 1e-4)
    {
        for (size_t i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            expectNear(actual[i], expected[i], tolerance);
        }
    }
    static TavPoint aroundCentre(TavPoint p, double angle, double scale = 1)
    {
        const TavPoint c(140, 120), d(p.x - c.x, p.y - c.y);
        return {c.x + scale * (d.x * std::cos(angle) - d.y * std::sin(angle)), c.y + scale * (d.x * std::sin(angle) + d.y * std::cos(angle))};
    }

    static constexpr std::array<TavPoint, 4> kStart{TavPoint(100, 100), TavPoint(180, 100), TavPoint(100, 140), TavPoint(180, 140)};
    std::shared_ptr<TransformDocument> transformDocument = std::make_shared<TransformDocument>();
    std::shared_ptr<Tool> tool = TavPresetItem::create<Tool>();
};

}  // namespace freetransformtest
