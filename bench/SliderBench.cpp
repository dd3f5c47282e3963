// One write of a dragged control while 50 controls are bound to the set (25 of the dragged kind,
// a slider or a drag label, and 25 numeric fields): the pointer's move, the set's rounding and
// clamping, the value-changed notification's fan-out to every bound control and the controls'
// refresh. A tablet sends 120 to 240 events a second, so a write must stay well under a
// millisecond.

#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "ui/controls/TLDragLabel.h"
#include "ui/controls/TLSlider.h"
#include "ui/controls/TLTextField.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>

#include <benchmark/benchmark.h>

template<class Control>
static void dragWriteWith50Bound(benchmark::State& state)
{
    constexpr int kProperties = 25;
    auto set = TavProperties::properties();
    QWidget panel;
    for (int i = 0; i < kProperties; ++i) {
        const QString key = QStringLiteral("value%1").arg(i);
        set->addRangedPropertyWithKey(key, key, 0, 100, 50, 1);
        auto* control = new Control(&panel);
        control->setPropertyName(key);
        control->setGeometry(0, i * 24, 220, 20);
        auto* field = new TLTextField(&panel);
        field->setPropertyName(key);
        field->setGeometry(230, i * 24, 60, 20);
    }
    set->configureView(&panel);
    auto* dragged = panel.findChild<Control*>();
    const auto send = [dragged](QEvent::Type type, double x) {
        QMouseEvent event(type, QPointF(x, 10), dragged->mapToGlobal(QPointF(x, 10)), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(dragged, &event);
    };
    send(QEvent::MouseButtonPress, 20);
    // Every move lands on another whole value, so every one writes (the drag label covers the
    // range within 100 points either side of its anchor).
    double x = 20;
    for (auto _ : state) {
        x = x >= 110 ? 20 : x + 3;
        send(QEvent::MouseMove, x);
    }
    send(QEvent::MouseButtonRelease, x);
    state.SetItemsProcessed(int64_t(state.iterations()));
}

static void BM_Slider_DragWrite_50Bound(benchmark::State& state) { dragWriteWith50Bound<TLSlider>(state); }
BENCHMARK(BM_Slider_DragWrite_50Bound)->Unit(benchmark::kMicrosecond);

static void BM_DragLabel_DragWrite_50Bound(benchmark::State& state) { dragWriteWith50Bound<TLDragLabel>(state); }
BENCHMARK(BM_DragLabel_DragWrite_50Bound)->Unit(benchmark::kMicrosecond);
