#include "ui/dialogs/TLWindowController.h"

#include "platform/TLSettings.h"

#include <QGuiApplication>
#include <QLocale>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <array>

TLWindowController::TLWindowController(QString className) : m_className(std::move(className)) {}

TLWindowController::~TLWindowController() = default;

QWidget* TLWindowController::window()
{
    if (!m_window) {
        m_window = loadInterface();
        awakeFromNib();
        windowDidLoad();
    }
    return m_window.get();
}

void TLWindowController::windowDidLoad()
{
    if (QWidget* focused = m_window->focusWidget()) focused->clearFocus();
}

void TLWindowController::saveWindowPosition()
{
    if (m_window) TLSettings::setObjectForKey(stringFromFrame(), autoSaveName());
}

void TLWindowController::restoreSavedWindowPosition()
{
    QWidget* widget = window();
    if (const auto stored = rectFromString(TLSettings::objectForKey(autoSaveName()).toString())) {
        setFrameOrigin(stored->origin);
        return;
    }
    QScreen* screen = widget->screen() ? widget->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QSize screenSize = screen->geometry().size();
    const QSize size = widget->frameGeometry().size();
    widget->move((screenSize.width() - size.width()) / 2, (screenSize.height() - size.height()) / 2);
}

void TLWindowController::setFrameOrigin(TavPoint origin)
{
    QPoint topLeft(qRound(origin.x), qRound(origin.y));
    // A frame left on a screen that is gone would open out of reach.
    if (!QGuiApplication::screenAt(topLeft)) {
        if (const QScreen* primary = QGuiApplication::primaryScreen()) {
            const QRect available = primary->availableGeometry();
            const QSize size = m_window->frameGeometry().size();
            topLeft.setX(std::clamp(topLeft.x(), available.left(), std::max(available.left(), available.right() + 1 - size.width())));
            topLeft.setY(std::clamp(topLeft.y(), available.top(), std::max(available.top(), available.bottom() + 1 - size.height())));
        }
    }
    m_window->move(topLeft);
}

QString TLWindowController::stringFromFrame() const
{
    if (!m_window) return {};
    const QRect frame = m_window->frameGeometry();
    return stringFromRect(TavRect(frame.x(), frame.y(), frame.width(), frame.height()));
}

QString TLWindowController::stringFromRect(const TavRect& rect)
{
    const auto number = [](double value) { return QString::number(value, 'f', 6); };
    return QStringLiteral("%1 %2 %3 %4").arg(number(rect.origin.x), number(rect.origin.y), number(rect.size.width), number(rect.size.height));
}

std::optional<TavRect> TLWindowController::rectFromString(const QString& string)
{
    const QStringList parts = string.split(QLatin1Char(' '));
    if (parts.size() != 4) return std::nullopt;
    std::array<double, 4> numbers{};
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        numbers[size_t(i)] = QLocale::c().toFloat(parts[i], &ok);
        if (!ok) return std::nullopt;
    }
    return TavRect(numbers[0], numbers[1], numbers[2], numbers[3]);
}
