/*
 * Builds a modal dialog that picks a speed-up for the recording and shows how long the resulting
 * movie will be. loadInterface makes the window, the option buttons and the credits checkbox;
 * windowDidLoad then adds the labels and the bottom strip and selects the first option, which
 * computes the first time. A change of option or credits leads to updateVideoTime, which derives
 * the factor from m_type and the checkbox and enables Next only when there is a duration to show.
 * Next and Cancel both close through dismiss, and Next then runs the export action.
 */
#include "ui/dialogs/TLExportVideoController.h"

#include "model/documentmodel/TLDocument.h"
#include "model/documentmodel/TLDocumentController.h"
#include "model/documents/TLVideoManager.h"
#include "ui/controls/TLButton.h"
#include "ui/controls/TLCheckBox.h"
#include "ui/controls/TLFlippedGeometry.h"
#include "ui/controls/TLLabel.h"
#include "ui/controls/TLLightGrayView.h"
#include "ui/controls/TLLightMoreGrayView.h"
#include "ui/dialogs/TLDialogStrip.h"

#include <QDialog>

#include <algorithm>

namespace {

constexpr int kExportVideoWindowWidth = 420;
constexpr int kExportVideoWindowHeight = 150;
constexpr int kExportVideoButtonWidth = 80;
// Right edges less the buttons' left sides: Next 18 points from the edge, Cancel 10 before it.
constexpr int kExportVideoDoneFromRight = kExportVideoButtonWidth + 18;
// In the 420-point window Next spans 420 - 98 = 322 to 402, and Cancel spans 420 - 188 = 232 to
// 312.
constexpr int kExportVideoCancelFromRight = kExportVideoDoneFromRight + kExportVideoButtonWidth + 10;
constexpr int kTimeTitleX = 30;
constexpr int kTimeTitleWidth = 35;
constexpr int kTimeX = 65;
constexpr int kTimeWidth = 52;
constexpr int kTimeY = 40;
constexpr int kTimeHeight = 17;
constexpr int kOptionButtonWidth = 52;
constexpr int kOptionButtonHeight = 22;
// Rows are measured up from the bottom of the window: 100 plus the height of 22 leaves 28 points
// above the buttons in a window of 150.
constexpr int kOptionRowY = 100;
constexpr int kOptionRowX = 20;

// One row per option: its tag, its title and either its speed or the length it fits into.
struct SpeedOption {
    int tag;
    const char* title;
    // Used only when fitSeconds is 0; the fitting rows carry 0 here and get their factor from the
    // recording's length.
    float speed;
    double fitSeconds;
};
// The order matters: buttons are laid out in it, and the first row is the option selected when the
// dialog opens.
constexpr SpeedOption kSpeedOptions[] = {
    {101, "2x", 2, 0}, {102, "4x", 4, 0}, {103, "8x", 8, 0}, {104, "15 s", 0, 15}, {105, "30 s", 0, 30}, {106, "60 s", 0, 60}, {107, "120 s", 0, 120},
};
// 107 - 101 + 1 = 7 rows. This compares the count, not the tags, so a changed tag needs the
// constants checked by hand.
static_assert(std::size(kSpeedOptions) == TLExportVideoController::kLastOptionTag - TLExportVideoController::kFirstOptionTag + 1);

const char* const kOptionTagProperty = "tag";

// Uses the window's current height, so the window must have its final size before anything is
// placed with it.
QRect fromWindowBottom(const TavRect& rect, const QWidget& window)
{
    return flipped::rectInHeight(rect, window.height()).toQRectF().toRect();
}

// A null button or one without the property gives 0, which is no option's tag.
int optionTagOf(const TLButton* button)
{
    return button ? button->property(kOptionTagProperty).toInt() : 0;
}

// Escape and the close box reach the controller as a cancel.
class ExportVideoDialog : public QDialog {
public:
    explicit ExportVideoDialog(TLExportVideoController& controller) : m_controller(controller) {}
    // The base reject is not called; the dialog is hidden by dismiss, the one path that closes it.
    void reject() override { m_controller.cancelClicked(); }

private:
    TLExportVideoController& m_controller;
};

}  // namespace

TLExportVideoController::TLExportVideoController() : TLWindowController(QStringLiteral("TLExportVideoController"))
{
    m_exportAction = [](float speed, bool includeEndCredits) {
        // The document is looked up when the export starts, not when the dialog is made; with none
        // active nothing happens.
        if (const auto document = TLDocumentController::sharedDocumentController()->activeDocument())
            document->exportVideoWithSpeedIncludeEndCredits(speed, includeEndCredits);
    };
}

TLExportVideoController::~TLExportVideoController() = default;

QDialog* TLExportVideoController::dialog()
{
    // The cast relies on loadInterface having supplied a QDialog as the window.
    return static_cast<QDialog*>(window());
}

std::unique_ptr<QWidget> TLExportVideoController::loadInterface()
{
    auto dialog = std::make_unique<ExportVideoDialog>(*this);
    dialog->setWindowTitle(QStringLiteral("Export Video"));
    dialog->setFixedSize(kExportVideoWindowWidth, kExportVideoWindowHeight);
    // The theme's background under the captions, which are drawn light.
    (new TLLightGrayView(dialog.get()))->setGeometry(0, 0, kExportVideoWindowWidth, kExportVideoWindowHeight);
    // Seven buttons at a step of 54 start at 20, 74 and so on to 344, so the last one ends at 396,
    // inside the width of 420.
    int x = kOptionRowX;
    for (const SpeedOption& option : kSpeedOptions) {
        auto* button = new TLButton(dialog.get(), TLControlSize::Small);
        button->setText(QString::fromLatin1(option.title));
        button->setBezelStyle(TLButton::BezelStyle::RegularSquare);
        button->setProperty(kOptionTagProperty, option.tag);
        button->setGeometry(fromWindowBottom(TavRect(x, kOptionRowY, kOptionButtonWidth, kOptionButtonHeight), *dialog));
        // The dialog is the context object, so the connection ends with it. The dialog also owns
        // the buttons; the controller's lists and pointers only refer to them.
        QObject::connect(button, &QAbstractButton::clicked, dialog.get(), [this, button] { buttonClickAction(button); });
        m_optionButtons.append(button);
        x += kOptionButtonWidth + 2;
    }
    m_normalButton = m_optionButtons.first();
    m_endCreditsCheckbox = new TLCheckBox(dialog.get(), TLControlSize::Small);
    m_endCreditsCheckbox->setGeometry(fromWindowBottom(TavRect(kOptionRowX, 68, 22, 22), *dialog));
    QObject::connect(m_endCreditsCheckbox, &QAbstractButton::clicked, dialog.get(), [this] { checboxClicked(); });
    auto* creditsLabel = new TLLabel(dialog.get(), TLControlSize::Small);
    creditsLabel->setStringValue(QStringLiteral("End Credits"));
    creditsLabel->setGeometry(fromWindowBottom(TavRect(kOptionRowX + 26, 70, 120, 17), *dialog));
    return dialog;
}

void TLExportVideoController::windowDidLoad()
{
    TLWindowController::windowDidLoad();
    QWidget* content = window();
    const int width = content->width();
    // The caption's frame grows to its text where this system's font is wider than the frame,
    // and the time follows it.
    m_timeTitleLabel = new TLLabel(content);
    m_timeTitleLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_timeTitleLabel->setStringValue(QStringLiteral("Time: "));
    const int titleWidth = std::max(kTimeTitleWidth, m_timeTitleLabel->sizeHint().width());
    m_timeTitleLabel->setGeometry(fromWindowBottom(TavRect(kTimeTitleX, kTimeY, titleWidth, kTimeHeight), *content));
    m_timeLabel = new TLLabel(content);
    m_timeLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_timeLabel->setStringValue(QStringLiteral("--"));
    // With the minimum title width of 35 the time starts at 65; a title of 48 moves it to 78.
    m_timeLabel->setGeometry(fromWindowBottom(TavRect(std::max(kTimeX, kTimeTitleX + titleWidth), kTimeY, kTimeWidth, kTimeHeight), *content));
    // The strip with its one-point separator on top.
    auto* strip = new TLDialogStrip(content);
    strip->setGeometry(fromWindowBottom(TavRect(0, 0, width, TLDialogStrip::kStripHeight + 1), *content));
    m_optionsView = strip->optionsView();
    m_cancelButton = strip->addButton(QStringLiteral("Cancel"), TLDialogStrip::Edge::Right, kExportVideoCancelFromRight, kExportVideoButtonWidth);
    m_cancelButton->setShortcut(QKeySequence(Qt::Key_Escape));
    QObject::connect(m_cancelButton, &QAbstractButton::clicked, content, [this] { cancelClicked(); });
    m_doneButton = strip->addButton(QStringLiteral("Next"), TLDialogStrip::Edge::Right, kExportVideoDoneFromRight, kExportVideoButtonWidth);
    m_doneButton->setImportant(true);
    m_doneButton->setShortcut(QKeySequence(Qt::Key_Return));
    QObject::connect(m_doneButton, &QAbstractButton::clicked, content, [this] { applyClicked(); });
    m_selectedButton = m_normalButton;
    m_selectedButton->setSelected(true);
    // Has to come last: it reaches updateVideoTime, which uses the time label and Next without
    // null checks. m_type is still 0 here, so the tag 101 counts as a change and the time is
    // filled in.
    switchView(m_selectedButton);
}

float TLExportVideoController::speedForTypeEndCreditsRecordedSeconds(int type, bool endCredits, double recorded)
{
    for (const SpeedOption& option : kSpeedOptions) {
        if (option.tag != type) continue;
        if (option.fitSeconds <= 0) return option.speed;
        // The stills at the start and end, and the credits, keep their length at any speed, so
        // only what remains of the target is available to the recording.
        const double fixed = TLVideoManager::kBeginMovieDuration + TLVideoManager::kEndingMovieDuration + (endCredits ? TLVideoManager::kEndCreditsDuration : 0);
        const double room = option.fitSeconds - fixed;
        // If the fixed parts took 5 s, a 15 s target would leave 10 s: a 40 s recording gets
        // factor 4, while an 8 s one stays at 1 and is not stretched to fill the target.
        return recorded > room ? float(recorded / room) : 1.0f;
    }
    return 1;
}

float TLExportVideoController::speed() const
{
    const bool credits = m_endCreditsCheckbox && m_endCreditsCheckbox->isChecked();
    return speedForTypeEndCreditsRecordedSeconds(m_type, credits, TLVideoManager::durationVideosWithDocId(activeDocumentIdentifier()));
}

QString TLExportVideoController::activeDocumentIdentifier() const
{
    const auto document = TLDocumentController::sharedDocumentController()->activeDocument();
    return document ? document->runtimeIdentifier() : QString();
}

void TLExportVideoController::switchView(TLButton* sender)
{
    const int tag = optionTagOf(sender);
    // Clicking the selected option again changes nothing, so the time is not computed again.
    if (tag == m_type) return;
    m_type = tag;
    updateVideoTime();
}

void TLExportVideoController::buttonClickAction(TLButton* sender)
{
    if (m_selectedButton) {
        m_selectedButton->setSelected(false);
        m_selectedButton->update();
    }
    switchView(sender);
    m_selectedButton = sender;
    m_selectedButton->setSelected(true);
}

void TLExportVideoController::checboxClicked()
{
    updateVideoTime();
}

void TLExportVideoController::updateVideoTime()
{
    const bool credits = m_endCreditsCheckbox->isChecked();
    const std::optional<QString> text = TLVideoManager::totalDurationStringForVideosWithSpeedEndCreditsDocId(speed(), credits, activeDocumentIdentifier());
    m_timeLabel->setStringValue(text.value_or(QStringLiteral("--")));
    // Without a duration the label shows dashes and Next is disabled, which also stops its Return
    // shortcut.
    m_doneButton->setEnabled(text.has_value());
}

void TLExportVideoController::applyClicked()
{
    // Read before the window goes.
    const float chosenSpeed = speed();
    const bool credits = m_endCreditsCheckbox->isChecked();
    dismiss();
    // Runs after the dialog has closed, with the values read above. An empty action leaves Next
    // just closing the dialog.
    if (m_exportAction) m_exportAction(chosenSpeed, credits);
}

void TLExportVideoController::cancelClicked()
{
    dismiss();
}

void TLExportVideoController::dismiss()
{
    // QDialog::close can call reject, which comes back here through cancelClicked; the flag ends
    // that second pass and any later one.
    if (m_dismissed) return;
    m_dismissed = true;
    if (QWidget* focused = dialog()->focusWidget()) focused->clearFocus();
    // The result is 0 for Next as well as Cancel, so a caller cannot tell them apart by it; only
    // the export action marks a confirmed choice.
    dialog()->done(0);
    dialog()->close();
}
