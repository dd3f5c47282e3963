/*
 * Registers the panel's class name with the dock, so that the panel can be made by name, and
 * builds its fixed layout in the constructor. Nothing is connected to the channel control, so
 * choosing a channel changes only the control itself.
 */
#include "ui/dock/TLHistogramPanelController.h"

#include "ui/controls/TLDarkGrayView.h"
#include "ui/dock/TLDockRegistry.h"
#include "ui/dock/TLPanelControl.h"

#include <QVBoxLayout>

namespace {
const bool kHistogramPanelRegistered =
    TLDockRegistry::registerClassName(QStringLiteral("TLHistogramPanelController"), [] { return TLHistogramPanelController::create(); });

constexpr int kMargin = 8;
constexpr int kChannelControlHeight = 20;
const char* const kChannels[] = {"RGB", "Red", "Green", "Blue"};
}  // namespace

TLHistogramPanelController::TLHistogramPanelController() : TLPanelController(QStringLiteral("TLHistogramPanel"))
{
    auto* layout = new QVBoxLayout(view());
    layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    layout->setSpacing(kMargin);
    auto* channels = new TLPanelControl;
    channels->setObjectName(QStringLiteral("channels"));
    channels->setControlSize(TLPanelControl::ControlSize::Small);
    channels->setFixedHeight(kChannelControlHeight);
    // The count comes from the name table, so a name added there gets its own segment and label.
    channels->setSegmentCount(int(std::size(kChannels)));
    for (int i = 0; i < channels->segmentCount(); ++i) channels->setLabelForSegment(QString::fromLatin1(kChannels[i]), i);
    channels->setSelectedSegment(0);
    layout->addWidget(channels);
    // The stretch of 1 gives the plot area all the height that the fixed channel control leaves.
    layout->addWidget(new TLDarkGrayView, 1);
}

std::shared_ptr<TLHistogramPanelController> TLHistogramPanelController::create()
{
    // The constructor is private, which std::make_shared could not call.
    return std::shared_ptr<TLHistogramPanelController>(new TLHistogramPanelController);
}
