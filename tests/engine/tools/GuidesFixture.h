/*
 * Gives guide tests a ready document, canvas and widget, with short calls for adding guides and
 * reading back their locations and the undo state. The constructor installs the document as the
 * shared one, ties the canvas to the widget, sets zoom and switches, and last starts counting
 * canvas refresh requests. The guides object belongs to the image the document reports as active,
 * and the undo queries read that same image's undo manager. The destructor clears the shared state
 * again, so one test's document, tool or modifier keys don't reach the next.
 */
#pragma once
// The guides of a 200 x 100 picture shown in a 300 x 200 view of the active document's canvas,
// at a zoom and backing scale a test chooses (document points from the view's top-left corner,
// view y up); guides and snapping on, the grid and the dynamic guides off.

#include "engine/canvas/TavCanvas.h"
#include "engine/features/TavGuidelines.h"
#include "engine/gpu/TavDocumentControllerInterface.h"
#include "engine/image/TavImage3.h"
#include "engine/image/TavImageActiveTool.h"
#include "engine/image/TavUndoManagerDetails.h"
#include "engine/image/helpers/TavImageHelpers.h"
#include "engine/layers/TavCanvasRequests.h"
#include "engine/properties/TavProperties.h"
#include "platform/TavModifierFlags.h"
#include "platform/TavNotificationCenter.h"
#include "platform/TavUndoManager.h"
#include "tests/support/TemporarySettings.h"

#include <QCoreApplication>
#include <QWidget>

#include <gtest/gtest.h>

#include <limits>

constexpr int kH = TavGuideline::kHorizontal;
constexpr int kV = TavGuideline::kVertical;
constexpr double kFar = std::numeric_limits<double>::max();

class GuidesDocument : public TavDocumentControllerInterface {
public:
    explicit GuidesDocument(std::shared_ptr<TavImage3> image) : image(std::move(image)) {}
    std::shared_ptr<TavImage3> activeImage() const override { return image; }
    std::shared_ptr<TavNotificationCenter> activeCenter() const override { return center; }
    std::shared_ptr<TavCanvas> activeCanvas() const override { return canvas; }
    // Fixed until a test assigns visibleRect: setZoom changes only the canvas, so a test that
    // needs the two to agree must set both.
    TavRect activeDocumentVisibleRect() const override { return visibleRect; }

    std::shared_ptr<TavImage3> image;
    std::shared_ptr<TavNotificationCenter> center = TavNotificationCenter::create();
    std::shared_ptr<TavCanvas> canvas = TavCanvas::create();
    // The part of the picture the view shows, as the document reports it.
    TavRect visibleRect = TavRect(0, 0, 200, 100);
};

// A tool that asks for the dynamic guides while it is active.
class DynamicSnappingTool : public TavImageActiveTool {
public:
    int drawableMode() const override { return 1; }
    QString drawableClass() const override { return {}; }
    bool snapToDynamicGuides() const override { return true; }
};

class GuidesTest : public ::testing::Test {
protected:
    static constexpr double kViewWidth = 300;
    static constexpr double kViewHeight = 200;

    GuidesTest()
    {
        TavDocumentControllerInterface::setSharedDocumentController(document);
        view.resize(int(kViewWidth), int(kViewHeight));
        document->canvas->setCanvasView(&view);
        setZoom(1);
        for (const char* key : {"showHelpers", "showGuidelines", "snap", "snapToGuidelines"}) setSwitch(key, true);
        for (const char* key : {"showGrid", "snapToGrid", "snapToImageBounds", "snapToImageCenter", "snapToLayerBounds", "snapToLayerCenter"})
            setSwitch(key, false);
        // Registered after the zoom and switches are set, so a request posted directly by those
        // calls is not counted. The token serves only as the observer's identity.
        document->center->addObserverSelectorNameObject(
            TavObjectRef(token), [this](const TavNotification&) { ++refreshes; }, TavCanvasRequests::TavCanvasRefreshRequest);
    }
    ~GuidesTest() override
    {
        // The shared controller is dropped here, while the document, image and view members still
        // exist; they are destroyed only after this body.
        TavDocumentControllerInterface::setSharedDocumentController(nullptr);
        TavImageActiveTool::setActiveTool(nullptr);
        TavModifierFlags::setCurrentFlags(0);
    }

    // Document points at the zoom from the view's top-left corner, view y up.
    void setZoom(double zoom, double scaleFactor = 1)
    {
        // The y axis flips and is offset by the view height. At zoom 2, document point (10, 20)
        // lands at x = 20 and y = 200 - 40 = 160, which is 40 below the view's top edge.
        const QTransform documentToView(zoom, 0, 0, -zoom, 0, kViewHeight);
        document->canvas->setCanvasTransformDOC(documentToView);
        document->canvas->setCanvasTransform(documentToView);
        document->canvas->setScaleFactor(scaleFactor);
    }
    void setSwitch(const char* key, bool on) { image->properties()->setBoolForKey(on, QString::fromLatin1(key)); }
    std::shared_ptr<TavGuideline> add(int direction, double location)
    {
        return guides->addGuidelineAtLocationWithDirectionInEmptySpace(location, direction, false);
    }
    QList<double> locations() const
    {
        // Keeps the order in which the guides object lists its guidelines; nothing is sorted here.
        QList<double> found;
        for (const auto& guideline : guides->staticGuidelines()) found.append(guideline->location());
        return found;
    }
    QString undoTitle() const { return details::undoTitle(*image->undoManager()); }
    int undoSteps() const { return image->undoManager()->undoStepCount(); }
    static void endTurn() { QCoreApplication::processEvents(); }

    TemporarySettings settings;
    // Members initialise in the order declared: guides and document below both read image, so it
    // must stay above them.
    std::shared_ptr<TavImage3> image = TavImage3::createWithSize({200, 100});
    // The cast yields null if the image's guides are of another type, and add() and locations()
    // would then dereference null.
    std::shared_ptr<TavGuidelines> guides = std::dynamic_pointer_cast<TavGuidelines>(image->helpers().guides());
    std::shared_ptr<GuidesDocument> document = std::make_shared<GuidesDocument>(image);
    QWidget view;
    std::shared_ptr<int> token = std::make_shared<int>(0);
    int refreshes = 0;
};
