#include "app/shell/TLAppController.h"

#include "engine/presets/TavPresetGroup.h"
#include "engine/presets/TavPresetManager.h"
#include "engine/values/TavColorPresetItem.h"
#include "engine/values/TavColorsPresetContainer.h"
#include "engine/values/TavImagePresetItem.h"
#include "ui/controls/TLColorEditors.h"
#include "ui/controls/TLImageEditorDelegate.h"
#include "ui/presets/TLColorEditorController.h"
#include "ui/presets/TLPatternEditorController.h"
#include "engine/values/TavGradientPresetItem.h"
#include "engine/values/TavGradientsPresetContainer.h"
#include "ui/presets/TLGradientEditorController.h"

#include <QApplication>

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
        return false;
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

void TLAppController::autoShowEditor(TLEditorKind kind, QWidget* button, const std::shared_ptr<TavPresetItem>& item)
{
    if (kind == TLEditorKind::Pattern) return autoShowPatternEditorImageItem(button, std::dynamic_pointer_cast<TavImagePresetItem>(item));
    if (kind == TLEditorKind::Gradient) return autoShowGradientEditor(button, item);
    if (kind != TLEditorKind::Color || !m_colorEditor || !m_colorEditor->autoShow()) return;
    showColorEditor(dynamic_cast<TLColorEditorDelegate*>(button), std::dynamic_pointer_cast<TavColorPresetItem>(item));
}

void TLAppController::autoHideEditor(TLEditorKind kind)
{
    if (kind == TLEditorKind::Pattern) return autoHidePatternEditor();
    if (kind == TLEditorKind::Gradient) return autoHideGradientEditor();
    if (kind != TLEditorKind::Color || !m_colorEditor) return;
    QWidget* window = m_colorEditor->window();
    m_colorEditor->setAutoShow(window->isVisible());
    if (window->isVisible()) window->close();
}

void TLAppController::updateEditor(TLEditorKind kind, const std::shared_ptr<TavPresetItem>& item)
{
    if (kind == TLEditorKind::Pattern) return updatePatternEditorWithImageItem(std::dynamic_pointer_cast<TavImagePresetItem>(item));
    if (kind == TLEditorKind::Gradient) return updateGradientEditor(item);
    if (kind != TLEditorKind::Color || !m_colorEditor || !m_colorEditor->window()->isVisible()) return;
    if (const auto color = std::dynamic_pointer_cast<TavColorPresetItem>(item)) m_colorEditor->setEditedColor(color);
}

// ---- The pattern editor ----------------------------------------------------------------------------

TLPatternEditorController* TLAppController::showPatternEditor(TLImageEditorDelegate* caller, const std::shared_ptr<TavImagePresetItem>& imageItem)
{
    const std::shared_ptr<TavPresetContainer> patterns = TavPresetManager::sharedInstance().patternsContainer();
    if (patterns && !patterns->isCurrentGroupLoaded()) {
        showProgressAlertWithTitleDescProgressCancel(QString(), QStringLiteral("Loading..."), 1, nullptr);
        patterns->loadCurrentGroup();
        hideProgressAlert();
    }
    if (!m_patternEditor) {
        m_patternEditor = std::make_unique<TLPatternEditorController>();
        m_patternEditor->setStandalone(true);
        // The window must go with the main window it stands above, and in any case while the
        // application still runs: the controller outlives both.
        const auto release = [this] { m_patternEditor.reset(); };
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, m_patternEditor->window(), release);
        if (m_mainWindow) QObject::connect(m_mainWindow, &QObject::destroyed, m_patternEditor->window(), release);
    }
    m_patternEditor->setDelegate(caller);
    std::shared_ptr<TavImagePresetItem> edited = imageItem;
    const std::shared_ptr<TavPresetGroup> group = patterns ? patterns->currentGroup() : nullptr;
    if (!edited && group)
        if (const auto current = std::dynamic_pointer_cast<TavImagePresetItem>(group->selectedItemForActiveTool()))
            edited = std::static_pointer_cast<TavImagePresetItem>(current->copy());
    m_patternEditor->setEditedImage(edited);
    if (!m_patternEditor->window()->isVisible()) m_patternEditor->showAsChildWindowOf(m_mainWindow);
    return m_patternEditor.get();
}

void TLAppController::autoShowPatternEditorImageItem(QWidget* caller, const std::shared_ptr<TavImagePresetItem>& imageItem)
{
    if (m_patternEditor && m_patternEditor->autoShow()) showPatternEditor(dynamic_cast<TLImageEditorDelegate*>(caller), imageItem);
}

void TLAppController::autoHidePatternEditor()
{
    if (!m_patternEditor) return;
    QWidget* window = m_patternEditor->window();
    m_patternEditor->setAutoShow(window->isVisible());
    if (window->isVisible()) window->close();
}

void TLAppController::updatePatternEditorWithImageItem(const std::shared_ptr<TavImagePresetItem>& imageItem)
{
    if (m_patternEditor && imageItem && m_patternEditor->window()->isVisible()) m_patternEditor->setEditedImage(imageItem);
}

// ---- The gradient editor ---------------------------------------------------------------------------

TLGradientEditorController* TLAppController::showGradientEditor(TLGradientEditorDelegate* caller,
                                                                const std::shared_ptr<TavGradientPresetItem>& gradientItem)
{
    const auto gradients = std::dynamic_pointer_cast<TavGradientsPresetContainer>(TavPresetManager::sharedInstance().gradientsContainer());
    if (gradients && !gradients->isCurrentGroupLoaded()) {
        showProgressAlertWithTitleDescProgressCancel(QString(), QStringLiteral("Loading..."), 1, nullptr);
        gradients->loadCurrentGroup();
        hideProgressAlert();
    }
    if (!m_gradientEditor) {
        m_gradientEditor = std::make_unique<TLGradientEditorController>();
        m_gradientEditor->setStandalone(true);
        // As the colour editor: the window goes with the main window and before the application.
        const auto release = [this] { m_gradientEditor.reset(); };
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, m_gradientEditor->window(), release);
        if (m_mainWindow) QObject::connect(m_mainWindow, &QObject::destroyed, m_gradientEditor->window(), release);
    }
    m_gradientEditor->setDelegate(caller);
    std::shared_ptr<TavGradientPresetItem> edited = gradientItem;
    if (!edited && gradients)
        if (const auto current = gradients->currentGradient()) edited = std::static_pointer_cast<TavGradientPresetItem>(current->copy());
    m_gradientEditor->setEditedGradient(edited);
    if (!m_gradientEditor->window()->isVisible()) m_gradientEditor->showAsChildWindowOf(m_mainWindow);
    return m_gradientEditor.get();
}

void TLAppController::autoShowGradientEditor(QWidget* button, const std::shared_ptr<TavPresetItem>& item)
{
    if (!m_gradientEditor || !m_gradientEditor->autoShow()) return;
    showGradientEditor(dynamic_cast<TLGradientEditorDelegate*>(button), std::dynamic_pointer_cast<TavGradientPresetItem>(item));
}

void TLAppController::autoHideGradientEditor()
{
    if (!m_gradientEditor) return;
    QWidget* window = m_gradientEditor->window();
    m_gradientEditor->setAutoShow(window->isVisible());
    if (window->isVisible()) window->close();
}

void TLAppController::updateGradientEditor(const std::shared_ptr<TavPresetItem>& item)
{
    if (!m_gradientEditor || !m_gradientEditor->window()->isVisible()) return;
    if (const auto gradient = std::dynamic_pointer_cast<TavGradientPresetItem>(item)) m_gradientEditor->setEditedGradient(gradient);
}
