/*
 * Turns a ring of spokes by moving the leading one on a timer and repainting. Stopping keeps the
 * position, so a restart goes on from there.
 */
#include "ui/dialogs/TLSpinningProgressIndicator.h"

#include "util/TavColorAdditions.h"

#include <QPainter>

#include <algorithm>

namespace {
constexpr int kStepMilliseconds = 80;
}  // namespace

TLSpinningProgressIndicator::TLSpinningProgressIndicator(QWidget* parent) : QWidget(parent)
{
    m_timer.setInterval(kStepMilliseconds);
    QObject::connect(&m_timer, &QTimer::timeout, this, [this] {
        // Wraps from 11 to 0; a full turn takes 12 x 80 = 960 ms.
        m_leadingSpoke = (m_leadingSpoke + 1) % kSpokeCount;
        update();
    });
}

void TLSpinningProgressIndicator::startAnimation() { m_timer.start(); }

void TLSpinningProgressIndicator::stopAnimation() { m_timer.stop(); }

void TLSpinningProgressIndicator::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double radius = std::min(width(), height()) / 2.0;
    painter.translate(width() / 2.0, height() / 2.0);
    QColor spoke = color::qColor(color::tavloraDarkGrayColor());
    QPen pen(spoke, std::max(1.5, radius / 5), Qt::SolidLine, Qt::RoundCap);
    for (int i = 0; i < kSpokeCount; ++i) {
        // The spokes behind the leading one fade out.
        const int behind = (m_leadingSpoke - i + kSpokeCount) % kSpokeCount;
        // With spoke 2 leading, spoke 2 is opaque, spoke 1 is one behind at about 0.93, and spoke
        // 3 is eleven behind at 0.25.
        spoke.setAlphaF(1.0 - 0.75 * behind / (kSpokeCount - 1));
        pen.setColor(spoke);
        painter.setPen(pen);
        // Each angle is absolute; without save and restore the rotations would add up.
        painter.save();
        painter.rotate(360.0 * i / kSpokeCount);
        painter.drawLine(QPointF(0, -radius * 0.45), QPointF(0, -radius * 0.85));
        painter.restore();
    }
}
