/*
 * Loads a window on first request and keeps its position in the settings as a string of four
 * numbers. Subclasses supply the widget in loadInterface and finish it in windowDidLoad.
 */
#include "ui/dialogs/TLWindowController.h"

#include "model/documentmodel/TLWindowPlacement.h"
#include "platform/TLSettings.h"

#include <QLocale>
#include <QWidget>

#include <array>

TLWindowController::TLWindowController(QString className) : m_className(std::move(className)) {}

TLWindowController::~TLWindowController() = default;

QWidget* TLWindowController::window()
{
    if (!m_window) {
        // Kept before the two hooks run, so they can call window() without loading again.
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
        // Only the origin is restored; the stored size is not applied.
        TLWindowPlacement::moveFrameTo(*widget, QPoint(qRound(stored->origin.x), qRound(stored->origin.y)));
        // A frame left on a screen that is gone, or at its edge, would open out of reach.
        TLWindowPlacement::keepInsideScreen(*widget);
        return;
    }
    // Reached when nothing readable is stored: an empty string splits into one part, not four.
    TLWindowPlacement::centreOnScreen(*widget);
}

QString TLWindowController::stringFromFrame() const { return m_window ? stringFromFrameOfWindow(*m_window) : QString(); }

QString TLWindowController::stringFromFrameOfWindow(const QWidget& window)
{
    const QRect frame = TLWindowPlacement::frameOf(window);
    return stringFromRect(TavRect(frame.x(), frame.y(), frame.width(), frame.height()));
}

QString TLWindowController::stringFromRect(const TavRect& rect)
{
    // Always six decimals and a point, as in "20.000000".
    const auto number = [](double value) { return QString::number(value, 'f', 6); };
    return QStringLiteral("%1 %2 %3 %4").arg(number(rect.origin.x), number(rect.origin.y), number(rect.size.width), number(rect.size.height));
}

std::optional<TavRect> TLWindowController::rectFromString(const QString& string)
{
    // Empty parts count, so a doubled space makes five parts and the string is refused.
    const QStringList parts = string.split(QLatin1Char(' '));
    if (parts.size() != 4) return std::nullopt;
    std::array<double, 4> numbers{};
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        // The C locale reads the decimal point the same way under any user language.
        numbers[size_t(i)] = QLocale::c().toFloat(parts[i], &ok);
        if (!ok) return std::nullopt;
    }
    return TavRect(numbers[0], numbers[1], numbers[2], numbers[3]);
}
