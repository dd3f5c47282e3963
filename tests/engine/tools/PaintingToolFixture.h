#pragma once
// A document of 400 x 300 pixels shown one to one, upright (document coordinates equal the
// widget's), with painting tools made active on it through the tools library, and the pointer
// gestures that drive them.

#include "engine/canvas/TavCanvas.h"
#include "engine/brushes/TavBrushPresetItem.h"
#include "engine/gpu/TavDocumentControllerInterface.h"
#include "engine/gpu/TavProcessingManager.h"
#include "engine/image/TavImage3.h"
#include "engine/image/layers/TavImageLayers.h"
#include "engine/presets/TavPresetManager.h"
#include "engine/presets/TavToolsPresetContainer.h"
#include "engine/properties/TavProperties.h"
#include "engine/storage/TavStorage2.h"
#include "engine/tools/TavFreehandTool.h"
#include "platform/TLSettings.h"
#include "platform/TavModifierFlags.h"
#include "platform/TavNotificationCenter.h"
#include "platform/TavVirtualTimerService.h"
#include "tests/support/TemporarySettings.h"

#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

#include <array>
#include <cmath>

class PaintingToolDocument : public TavDocumentControllerInterface {
public:
    std::shared_ptr<TavCanvas> canvas = TavCanvas::create();
    std::shared_ptr<TavImage3> image = TavImage3::createWithSize({400, 300});
    std::shared_ptr<TavNotificationCenter> center = TavNotificationCenter::create();
    std::shared_ptr<TavImage3> activeImage() const override { return image; }
    std::shared_ptr<TavNotificationCenter> activeCenter() const override { return center; }
    std::shared_ptr<TavCanvas> activeCanvas() const override { return canvas; }
};

class PaintingToolTest : public ::testing::Test {
public:
    // A pixel in 8-bit units.
    using Pixel = std::array<int, 4>;

protected:
    static constexpr int kViewHeight = 300;

    void SetUp() override
    {
        TLSettings::registerDefaults();
        TavTimerService::install(clock);
        TavDocumentControllerInterface::setSharedDocumentController(document);
        document->canvas->setCanvasTransformDOC(QTransform(1, 0, 0, -1, 0, kViewHeight));
        view.resize(400, kViewHeight);
        TavProcessingManager::sharedInstance().resetAllGestures();
    }
    void TearDown() override
    {
        TavModifierFlags::setCurrentFlags(0);
        tools()->setActiveTool(nullptr);
        TavDocumentControllerInterface::setSharedDocumentController(nullptr);
        TavTimerService::install(nullptr);
        TavProcessingManager::sharedInstance().resetAllGestures();
    }
    static std::shared_ptr<TavToolsPresetContainer> tools() { return TavPresetManager::sharedInstance().toolsContainer(); }

    // A raster layer of the picture, active.
    TavImage3::MergerPtr addPictureLayer(const QImage& picture)
    {
        return document->image->layers().addLayerWithCGImageOriginUndoTitle(picture, TavPoint(), QStringLiteral("Add"));
    }
    // The whole canvas red left of x = split and blue from there on, opaque.
    static QImage redBluePicture(int split)
    {
        QImage picture(400, 300, QImage::Format_RGBA8888);
        picture.fill(Qt::blue);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < split; ++x) picture.setPixelColor(x, y, Qt::red);
        return picture;
    }
    // A new tool of the class with the default brush and freehand drawing, made the active tool.
    template<class Tool>
    std::shared_ptr<Tool> activate(const QString& name)
    {
        auto tool = TavPresetItem::create<Tool>();
        tool->setNameQuiet(name);
        tool->setBrush(TavBrushPresetItem::defaultBrush());
        tool->properties()->setIntegerForKey(TavFreehandTool::kFreehand, QStringLiteral("drawingMode"));
        tools()->setActiveTool(tool);
        return tool;
    }

    static TavInputEvent mouseEvent(int type, TavPoint position)
    {
        TavInputEvent event;
        event.type = type;
        event.position = position;
        event.clickCount = 1;
        event.pressure = 1;
        event.buttonMask = type == TavInputEvent::kLeftMouseUp ? 0u : 1u;
        return event;
    }
    void press(TavTool& tool, TavPoint p)
    {
        clock->advance(1);
        tool.mouseDownInCanvasTime(mouseEvent(TavInputEvent::kLeftMouseDown, p), &view, clock->now());
    }
    void drag(TavTool& tool, TavPoint p)
    {
        clock->advance(0.01);
        tool.mouseDraggedInCanvas(mouseEvent(TavInputEvent::kLeftMouseDragged, p), &view);
    }
    void release(TavTool& tool, TavPoint p)
    {
        clock->advance(0.01);
        tool.mouseUpInCanvas(mouseEvent(TavInputEvent::kLeftMouseUp, p), &view);
    }
    void click(TavTool& tool, TavPoint p)
    {
        press(tool, p);
        release(tool, p);
    }
    // A click with Option held: picks a source point.
    void optionClick(TavTool& tool, TavPoint p)
    {
        TavModifierFlags::setCurrentFlags(TavModifierFlags::kOption);
        click(tool, p);
        TavModifierFlags::setCurrentFlags(0);
    }
    // A stroke along a horizontal line from the point, length long, in steps of 5.
    void stroke(TavTool& tool, TavPoint from, double length)
    {
        press(tool, from);
        for (double x = 5; x <= length; x += 5) drag(tool, TavPoint(from.x + x, from.y));
        release(tool, TavPoint(from.x + length, from.y));
    }

    // The pixel in 8-bit units; (-1, …) outside the storage.
    static Pixel pixel(const std::shared_ptr<TavStorage2>& storage, double x, double y)
    {
        const auto value = storage ? storage->pixelAtLocation(TavPoint(x, y)) : std::nullopt;
        if (!value) return {-1, -1, -1, -1};
        Pixel bytes{};
        for (size_t c = 0; c < 4; ++c) bytes[c] = int(std::lround((*value)[c] * 255));
        return bytes;
    }

    TemporarySettings settings;
    std::shared_ptr<TavVirtualTimerService> clock = TavVirtualTimerService::create(1000);
    std::shared_ptr<PaintingToolDocument> document = std::make_shared<PaintingToolDocument>();
    QWidget view;
};
