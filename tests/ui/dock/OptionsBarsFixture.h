#pragma once
// The real tools with their real options bars over a shown canvas: a tool is activated in the
// tools library, and its bar is made by the tool's controller name as the options dock makes it.
// A TLDocument is the active document, so that menus may show. Menus that a bar pops up are read
// (and an item chosen) while they show.

#include "engine/canvas/TavEvent.h"
#include "engine/gpu/TavProcessingManager.h"
#include "model/documentmodel/TLDocument.h"
#include "model/documentmodel/TLDocumentController.h"
#include "tests/engine/tools/CanvasToolFixture.h"
#include "ui/dock/TLToolOptionsRegistry.h"

#include <QApplication>
#include <QMenu>
#include <QTimer>

#include <algorithm>
#include <functional>

class OptionsBarsTest : public CanvasToolTest {
protected:
    OptionsBarsTest()
    {
        view.show();
        const auto documents = TLDocumentController::sharedDocumentController();
        menuDocument->setImage(image);
        documents->addDocument(menuDocument);
        documents->setActiveDocument(menuDocument);
    }
    ~OptionsBarsTest() override
    {
        if (bar) bar->cleanup();
        bar.reset();
        const auto documents = TLDocumentController::sharedDocumentController();
        documents->removeDocument(menuDocument);
        documents->setActiveDocument(nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    template<class Tool>
    std::shared_ptr<Tool> makeTool()
    {
        auto made = TavPresetItem::create<Tool>();
        made->attachNecessaryObjects();
        return made;
    }
    // The tool active, and its bar loaded and kept in `bar`.
    template<class Bar = TLToolOptions2Controller>
    std::shared_ptr<Bar> barFor(const std::shared_ptr<TavTool>& barTool)
    {
        activate(barTool);
        if (bar) bar->cleanup();
        bar = TLToolOptionsRegistry::createWithClassName(barTool->controllerName());
        if (!bar) return nullptr;
        bar->setTool(barTool);
        // As the options dock's scroller does, a bar wider than the window keeps its width.
        bar->view()->resize(std::max(1400, bar->view()->minimumSizeHint().width()), 33);
        return std::dynamic_pointer_cast<Bar>(bar);
    }

    // The titles of the menu that the call pops up ("-" for a separator), read while it shows;
    // the inspection runs on it before it closes.
    static QStringList poppedMenu(const std::function<void()>& popUp, const std::function<void(QMenu&)>& inspect = {})
    {
        const auto titles = std::make_shared<QStringList>();
        QTimer::singleShot(0, [titles, inspect] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu) return;
            for (QAction* item : menu->actions()) *titles << (item->isSeparator() ? QStringLiteral("-") : item->text());
            if (inspect) inspect(*menu);
            menu->close();
        });
        popUp();
        QCoreApplication::processEvents();
        return *titles;
    }
    static QAction* itemTitled(const QMenu& menu, const QString& title)
    {
        for (QAction* item : menu.actions()) {
            if (item->text() == title) return item;
        }
        return nullptr;
    }

    std::shared_ptr<TLDocument> menuDocument = TLDocument::create();
    std::shared_ptr<TLToolOptions2Controller> bar;
};
