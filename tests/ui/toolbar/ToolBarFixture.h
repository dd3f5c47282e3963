#pragma once
// Tools of any pack, icon and letter in the tools library, the settings in a scratch file, a
// virtual clock for the buttons' timers, and mouse and key events sent as the window system
// would (with time stamps, so that the input mapping counts double clicks).

#include "engine/gpu/TavProcessingManager.h"
#include "engine/presets/TavPresetManager.h"
#include "engine/presets/TavToolsPresetContainer.h"
#include "engine/tools/TavTool.h"
#include "platform/TLSettings.h"
#include "platform/TavModifierFlags.h"
#include "platform/TavVirtualTimerService.h"
#include "tests/support/TemporarySettings.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

#include <gtest/gtest.h>

class BarTool : public TavTool {
    TAV_PRESET_ITEM_CLASS()

public:
    qint64 pack = 1;
    QString icon;
    bool brush = false;
    int doubleTaps = 0;
    std::shared_ptr<TavPresetItem> brushHeld;

    qint64 type() const override { return 900; }
    qint64 toolpack() const override { return pack; }
    QString iconName() const override { return icon; }
    int drawableMode() const override { return 1; }
    QString drawableClass() const override { return {}; }
    int requiredLayerMode() const override { return kAnyLayer; }
    // Presses reach the tool and stop at its layer check: no document is open.
    int isCorrectLayerSelected() const override { return kLayerRefused; }
    bool needsBrush() const override { return brush; }
    bool needsColor() const override { return false; }
    std::shared_ptr<TavPresetItem> brushItem() const override { return brushHeld; }
    void setBrushItem(const std::shared_ptr<TavPresetItem>& item) override { brushHeld = item; }
    bool doubleTapAction() override
    {
        ++doubleTaps;
        return true;
    }

protected:
    BarTool() = default;
};

// The eraser, a class of its own for the menu items.
class BarEraserTool : public BarTool {
    TAV_PRESET_ITEM_CLASS()

protected:
    BarEraserTool() = default;
};

class ToolBarTest : public ::testing::Test {
protected:
    ToolBarTest()
    {
        TLSettings::registerDefaults();
        TavTimerService::install(clock);
    }
    ~ToolBarTest() override
    {
        container()->setActiveTool(nullptr);
        container()->setTools({});
        TavTimerService::install(nullptr);
    }

    static std::shared_ptr<TavToolsPresetContainer> container() { return TavPresetManager::sharedInstance().toolsContainer(); }

    template<class Tool = BarTool>
    std::shared_ptr<BarTool> tool(const QString& name, qint64 pack, const QString& icon, const QString& shortcut = {})
    {
        auto made = TavPresetItem::create<Tool>();
        made->setNameQuiet(name);
        made->pack = pack;
        made->icon = icon;
        made->setShortcut(shortcut);
        return made;
    }
    void install(const QList<std::shared_ptr<BarTool>>& tools)
    {
        TavToolsPresetContainer::Tools all;
        for (const auto& tool : tools) all.append(tool);
        container()->setTools(all);
    }
    static void setIndexes(const QVariantMap& indexes) { TLSettings::setDictionaryForKey(indexes, TLSettingCurrentIndexInToolPacksKey); }
    static QVariantMap indexes() { return TLSettings::dictionaryForKey(TLSettingCurrentIndexInToolPacksKey).value_or(QVariantMap()); }

    // --- Mouse ----------------------------------------------------------------------------------
    // Far enough apart not to count as a double click, unless asked.
    void nextPressIsLate() { m_timestamp += 5000; }
    void mouse(QWidget* widget, QEvent::Type type, QPoint global, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, widget->mapFromGlobal(QPointF(global)), QPointF(global), button, buttons, modifiers);
        event.setTimestamp(m_timestamp += 20);
        QApplication::sendEvent(widget, &event);
    }
    void press(QWidget* widget, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        mouse(widget, QEvent::MouseButtonPress, widget->mapToGlobal(widget->rect().center()), modifiers);
    }
    void release(QWidget* widget, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        mouse(widget, QEvent::MouseButtonRelease, widget->mapToGlobal(widget->rect().center()), modifiers);
    }
    void click(QWidget* widget, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        nextPressIsLate();
        press(widget, modifiers);
        release(widget, modifiers);
    }

    // --- Keys: sent to the receiver; YES when it got the event (no filter consumed it) ----------
    bool key(QEvent::Type type, int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier, bool autoRepeat = false)
    {
        const QString text = qtKey == Qt::Key_Space ? QStringLiteral(" ") : QString(QChar(qtKey)).toLower();
        QKeyEvent event(type, qtKey, modifiers, text, autoRepeat);
        event.ignore();
        QApplication::sendEvent(&receiver, &event);
        return event.isAccepted();
    }
    bool keyDown(int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier, bool autoRepeat = false)
    {
        return key(QEvent::KeyPress, qtKey, modifiers, autoRepeat);
    }
    void keyUp(int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { key(QEvent::KeyRelease, qtKey, modifiers); }
    void tap(int qtKey)
    {
        keyDown(qtKey);
        keyUp(qtKey);
    }

    TemporarySettings settings;
    std::shared_ptr<TavVirtualTimerService> clock = TavVirtualTimerService::create();
    // Takes every key it is given.
    class Receiver : public QWidget {
    public:
        int presses = 0;

    protected:
        void keyPressEvent(QKeyEvent* event) override
        {
            ++presses;
            event->accept();
        }
        void keyReleaseEvent(QKeyEvent* event) override { event->accept(); }
    } receiver;

private:
    // Time stamps keep rising across tests: the input mapping remembers the last press.
    static inline quint64 m_timestamp = 1'000'000;
};
