#pragma once
// A document with a feature session and the feature's registered window, shown as the
// application shows it: the active document, the tools a session switches between, the feature
// started by class name and its window made by the feature's controller name.

#include "engine/image/sessions/TavImageSessions.h"
#include "tests/engine/features/FeatureFixture.h"
#include "tests/engine/image/ActiveDocumentStandIn.h"

#include "app/shell/TLFeatureController.h"
#include "app/shell/TLWindowControllerRegistry.h"
#include "engine/gpu/TavDocumentControllerInterface.h"
#include "engine/presets/TavPresetManager.h"
#include "engine/presets/TavToolsPresetContainer.h"
#include "engine/tools/TavMoveTool.h"
#include "ui/controls/TLTextField.h"

#include <QApplication>
#include <QTest>

class FeatureWindowTest : public FeatureTest {
protected:
    FeatureWindowTest()
    {
        previousTools = container()->tools();
        previousActiveTool = container()->activeTool();
        previousController = TavDocumentControllerInterface::sharedDocumentController();
        useImage(image);
        container()->setTools({moveTool});
        container()->setActiveTool(moveTool);
    }
    ~FeatureWindowTest() override
    {
        window.reset();
        if (image->isFeaturing()) image->sessions().endFeature();
        container()->setActiveTool(nullptr);
        container()->setTools(previousTools);
        container()->setActiveTool(previousActiveTool);
        TavDocumentControllerInterface::setSharedDocumentController(previousController);
    }
    static std::shared_ptr<TavToolsPresetContainer> container() { return TavPresetManager::sharedInstance().toolsContainer(); }
    void useImage(const std::shared_ptr<TavImage3>& active)
    {
        image = active;
        document->image = active;
        TavDocumentControllerInterface::setSharedDocumentController(document);
    }

    // The feature's session and its window of the given kind, shown and active.
    template <class Window>
    Window& open(const QString& featureClass)
    {
        image->sessions().startFeatureWithClass(featureClass);
        const auto& feature = image->sessions().featurable();
        auto made = TLWindowControllerRegistry::createWithName(feature ? feature->controllerName() : QString(), nullptr);
        auto* kind = dynamic_cast<Window*>(made.get());
        EXPECT_TRUE(kind) << "no window registered for " << featureClass.toStdString();
        if (!kind) throw std::runtime_error("no window");
        made.release();
        window.reset(kind);
        kind->setFeaturable(feature);
        kind->setRunsModally(true);
        kind->show();
        QApplication::setActiveWindow(kind);
        return *kind;
    }
    // Types the text into the field as the user does, without ending the edit.
    static void typeInto(TLTextField* field, const QString& text)
    {
        field->setFocus(Qt::OtherFocusReason);
        field->selectAll();
        QTest::keyClicks(field, text);
    }

    std::unique_ptr<TLFeatureController> window;
    decltype(container()->tools()) previousTools;
    std::shared_ptr<TavPresetTool> previousActiveTool;
    decltype(TavDocumentControllerInterface::sharedDocumentController()) previousController;
    std::shared_ptr<ActiveDocumentStandIn> document = std::make_shared<ActiveDocumentStandIn>();
    std::shared_ptr<TavMoveTool> moveTool = TavPresetItem::create<TavMoveTool>();
};
