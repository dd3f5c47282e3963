/*
 * Drives the hint with one opacity effect, one animation on that effect and one timer. showHint
 * stops a running fade, restores full opacity and starts the timer; the timer calls fadeOut, which
 * animates down to 0; hideHint breaks the chain at either stage. A strip that has faded out is
 * still a shown widget, only at opacity 0.
 */
#include "ui/presets/TLDragInfoStrip.h"

#include "platform/TavClock.h"
#include "ui/controls/TLThemeFont.h"
#include "util/TavColorAdditions.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPropertyAnimation>

TLDragInfoStrip::TLDragInfoStrip(QWidget* parent) : TLDarkGrayView(parent)
{
    m_label = new QLabel(QStringLiteral("Drag down to save"), this);
    m_label->setFont(TLThemeFont::fontWithNameSize(QStringLiteral("Helvetica-Bold"), 11));
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setTextInteractionFlags(Qt::NoTextInteraction);
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    QPalette palette = m_label->palette();
    palette.setColor(QPalette::WindowText, color::qColor(color::tavloraLightGrayColor()));
    m_label->setPalette(palette);
    m_opacity = new QGraphicsOpacityEffect(this);
    m_opacity->setOpacity(1);
    setGraphicsEffect(m_opacity);
    m_fade = new QPropertyAnimation(m_opacity, "opacity", this);
    m_fade->setDuration(kFadeMilliseconds);
    m_fade->setEndValue(0.0);
    hide();
}

// The timer's callback holds a bare this, so it is invalidated before the strip goes.
TLDragInfoStrip::~TLDragInfoStrip() { cancelPendingFade(); }

void TLDragInfoStrip::showHint()
{
    // A fade still running would go on lowering the opacity set next.
    m_fade->stop();
    m_opacity->setOpacity(1);
    show();
    raise();
    m_fadeTimer = TavTimerService::shared().scheduleTimer(kFadeDelay, false, [this] { fadeOut(); });
}

void TLDragInfoStrip::fadeOut()
{
    m_fadeTimer.reset();
    m_fade->setStartValue(opacity());
    m_fade->start();
}

void TLDragInfoStrip::hideHint()
{
    cancelPendingFade();
    m_fade->stop();
    hide();
}

void TLDragInfoStrip::cancelPendingFade()
{
    if (m_fadeTimer) m_fadeTimer->invalidate();
    m_fadeTimer.reset();
}

double TLDragInfoStrip::opacity() const { return m_opacity->opacity(); }
