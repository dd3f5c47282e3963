#include "app/shell/TLAppController.h"

#include "engine/brushes/TavBrushPresetItem.h"
#include "engine/presets/TavBrushesPresetContainer.h"
#include "engine/presets/TavPresetManager.h"
#include "engine/values/TavColorPresetItem.h"
#include "engine/values/TavColorsPresetContainer.h"
#include "ui/controls/TLColorEditors.h"
#include "ui/presets/TLBrushEditorController.h"
#include "ui/presets/TLColorEditorController.h"

#include <QApplication>

#include "ui/controls/TLBrushButton.h"
#include "ui/controls/TLColorButton.h"
#include "ui/controls/TLGradientButton.h"
#include "ui/controls/TLPatternButton.h"

bool TLAppController::isValueButtonOfKind(const QWidget& widget, TLEditorKind kind) const
{
    switch (kind) {
    case TLEditorKind::Gradient:
        return dynamic_cast<const TLGradientButton*>(&widget) != nullptr;
    case TLEditorKind::Color:
        return dynamic_cast<const TLColorButton*>(&widget) != nullptr;
    case TLEditorKind::Pattern:
        return dynamic_cast<const TLPatternButton*>(&widget) != nullptr;
    case TLEditorKind::Brush:
        return dynamic_cast<const TLBrushButton*>(&widget) != nullptr;
    }
    return false;
}

TLColorEditorController* TLAppController::showColorEditor(TLColorEditorDelegate* caller, const std::shared_ptr<TavColorPresetItem>& colorItem)
{
    const auto colors = std::dynamic_pointer_cast<TavColorsPresetContainer>(TavPresetManager::sharedInstance().colorsContainer());
    if (colors && !colors->isCurrentGroupLoaded()) {
        showProgressAlertWithTitleDescProgressCancel(QString(), QStringLiteral("Loading..."), 1, nullptr);
        colors->loadCurrentGroup();
        hideProgressAlert();
    }
    if (!m_colorEditor) {
        m_colorEditor = std::make_unique<TLColorEditorController>();
        m_colorEditor->setStandalone(true);
        // The window must go with the main window it stands above, and in any case while the
        // application still runs: the controller outlives both.
        const auto release = [this] { m_colorEditor.reset(); };
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, m_colorEditor->window(), release);
        if (m_mainWindow) QObject::connect(m_mainWindow, &QObject::destroyed, m_colorEditor->window(), release);
    }
    m_colorEditor->setDelegate(caller);
    std::shared_ptr<TavColorPresetItem> edited = colorItem;
    if (!edited && colors)
        if (const auto current = colors->currentColor()) edited = std::static_pointer_cast<TavColorPresetItem>(current->copy());
    m_colorEditor->setEditedColor(edited);
    if (!m_colorEditor->window()->isVisible()) m_colorEditor->showAsChildWindowOf(m_mainWindow);
    m_colorEditor->updateOldColor();
    return m_colorEditor.get();
}

TLBrushEditorController* TLAppController::showBrushEditor(TLBrushEditorDelegate* caller, const std::shared_ptr<TavBrushPresetItem>& brushItem)
{
    const auto brushes = TavPresetManager::sharedInstance().brushesContainer();
    if (brushes && !brushes->isCurrentGroupLoaded()) {
        showProgressAlertWithTitleDescProgressCancel(QString(), QStringLiteral("Loading..."), 1, nullptr);
        brushes->loadCurrentGroup();
        hideProgressAlert();
    }
    if (!m_brushEditor) {
        m_brushEditor = std::make_unique<TLBrushEditorController>();
        m_brushEditor->setStandalone(true);
        // The window must go with the main window it stands above, and in any case while the
        // application still runs: the controller outlives both.
        const auto release = [this] { m_brushEditor.reset(); };
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, m_brushEditor->window(), release);
        if (m_mainWindow) QObject::connect(m_mainWindow, &QObject::destroyed, m_brushEditor->window(), release);
    }
    m_brushEditor->setDelegate(caller);
    std::shared_ptr<TavBrushPresetItem> edited = brushItem;
    if (!edited && brushes)
        if (const auto library = std::dynamic_pointer_cast<TavBrushesPresetContainer>(brushes))
            if (const auto current = std::dynamic_pointer_cast<TavBrushPresetItem>(library->currentBrush()))
                edited = std::static_pointer_cast<TavBrushPresetItem>(current->copy());
    m_brushEditor->setEditedBrush(edited);
    if (!m_brushEditor->window()->isVisible()) m_brushEditor->showAsChildWindowOf(m_mainWindow);
    return m_brushEditor.get();
}

void TLAppController::autoShowEditor(TLEditorKind kind, QWidget* button, const std::shared_ptr<TavPresetItem>& item)
{
    if (kind == TLEditorKind::Brush) return autoShowBrushEditor(button, item);
    if (kind != TLEditorKind::Color || !m_colorEditor || !m_colorEditor->autoShow()) return;
    showColorEditor(dynamic_cast<TLColorEditorDelegate*>(button), std::dynamic_pointer_cast<TavColorPresetItem>(item));
}

void TLAppController::autoHideEditor(TLEditorKind kind)
{
    if (kind == TLEditorKind::Brush) return autoHideBrushEditor();
    if (kind != TLEditorKind::Color || !m_colorEditor) return;
    QWidget* window = m_colorEditor->window();
    m_colorEditor->setAutoShow(window->isVisible());
    if (window->isVisible()) window->close();
}

void TLAppController::updateEditor(TLEditorKind kind, const std::shared_ptr<TavPresetItem>& item)
{
    if (kind == TLEditorKind::Brush) return updateBrushEditor(item);
    if (kind != TLEditorKind::Color || !m_colorEditor || !m_colorEditor->window()->isVisible()) return;
    if (const auto color = std::dynamic_pointer_cast<TavColorPresetItem>(item)) m_colorEditor->setEditedColor(color);
}

void TLAppController::autoShowBrushEditor(QWidget* button, const std::shared_ptr<TavPresetItem>& item)
{
    if (!m_brushEditor || !m_brushEditor->autoShow()) return;
    showBrushEditor(dynamic_cast<TLBrushEditorDelegate*>(button), std::dynamic_pointer_cast<TavBrushPresetItem>(item));
}

void TLAppController::autoHideBrushEditor()
{
    if (!m_brushEditor) return;
    QWidget* window = m_brushEditor->window();
    m_brushEditor->setAutoShow(window->isVisible());
    if (window->isVisible()) window->close();
}

void TLAppController::updateBrushEditor(const std::shared_ptr<TavPresetItem>& item)
{
    if (!m_brushEditor || !m_brushEditor->window()->isVisible()) return;
    if (const auto brush = std::dynamic_pointer_cast<TavBrushPresetItem>(item)) m_brushEditor->setEditedBrush(brush);
}
