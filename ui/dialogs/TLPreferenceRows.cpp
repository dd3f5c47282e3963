/*
 * Implements preference rows with a check box, a pop-up or a text field, which show a TLSettings
 * value and store the user's change themselves. Giving a check box or number row its settings name
 * loads the control; finishing an action writes the setting and, for certain keys, passes the
 * change on to the open documents or the active tool. Text rows first clean and limit what was
 * typed, write it back to the field, and then store what the field shows. Rows that keep a
 * settings name neither read nor write while it is empty.
 */
#include "ui/dialogs/TLPreferenceRows.h"

#include "engine/image/TavImage3.h"
#include "engine/presets/TavPresetManager.h"
#include "engine/presets/TavToolsPresetContainer.h"
#include "engine/tools/TavTool.h"
#include "model/documentmodel/TLDocument.h"
#include "model/documentmodel/TLDocumentController.h"
#include "platform/TLSettings.h"
#include "platform/TavException.h"
#include "platform/TavUndoManager.h"
#include "ui/controls/TLCheckBox.h"
#include "ui/controls/TLLabel.h"
#include "ui/controls/TLPopUpButton2.h"
#include "ui/controls/TLSimpleTextField.h"

#include <QRegularExpression>

#include <algorithm>
#include <limits>

namespace {

constexpr int kPrefGroupLabelX = 20;
constexpr int kPrefGroupLabelWidth = 150;
constexpr int kPrefCaptionHeight = 16;
constexpr int kPrefControlHeight = 18;
constexpr int kPrefCheckBoxX = 175;
constexpr int kPrefCheckBoxLabelX = 197;
constexpr int kPrefPopupX = 175;
constexpr int kPrefTextFieldX = 178;
constexpr int kPrefTextFieldWidth = 100;
constexpr int kPrefTextFieldLabelX = 286;
// controlTextDidEndEditing() shows this limit as the literal "2.0", so the two have to change
// together.
constexpr float kPrefEyedropperMaxDelay = 2.0f;

// The top offset that centres an item in a row: a height of 16 in a row of 30 starts at 7. An odd
// remainder is rounded down, so 18 in 25 starts at 3.
int centredY(int rowHeight, int height) { return (rowHeight - height) / 2; }

QRect groupLabelFrame(const QWidget& row)
{
    return {kPrefGroupLabelX, centredY(row.height(), kPrefCaptionHeight), kPrefGroupLabelWidth, kPrefCaptionHeight};
}

// Hands apply a reference to each open document in turn. Null entries are skipped, and without a
// shared controller nothing happens.
template<class Apply>
void forEveryOpenDocument(Apply apply)
{
    const auto controller = TLDocumentController::sharedDocumentController();
    if (!controller) return;
    for (const auto& document : controller->documents())
        if (document) apply(*document);
}

// The float value of the leading number of the text, 0 when there is none; a point is always the
// decimal separator, whatever the user's locale.
float leadingFloatValue(const QString& text)
{
    // Takes an optional minus directly before the number, and a number may start with its point:
    // "-.5" gives -0.5 and "1.5 2" gives 1.5, while "- 1" does not match and gives 0.
    static const QRegularExpression leadingNumber(QStringLiteral("^\\s*-?(\\d+\\.?\\d*|\\.\\d+)"));
    const QRegularExpressionMatch match = leadingNumber.match(text);
    return match.hasMatch() ? match.captured(0).trimmed().toFloat() : 0.0f;
}

} // namespace

// --- TLPrefRowLabels ----------------------------------------------------------------------------------

TLPrefRowLabels::TLPrefRowLabels(QWidget& row, const QRect& groupFrame, const QRect& labelFrame)
    : m_group(new TLLabel(&row, TLControlSize::Small)),
      m_label(new TLLabel(&row, TLControlSize::Small)),
      m_description(new TLLabel(&row, TLControlSize::Small))
{
    m_group->setGeometry(groupFrame);
    m_group->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_label->setGeometry(labelFrame);
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_description->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_description->setLineBreakMode(TLLabel::LineBreakMode::WordWrapping);
}

void TLPrefRowLabels::setGroupString(const QString& text) { m_group->setStringValue(text); }

void TLPrefRowLabels::setLabelString(const QString& text) { m_label->setStringValue(text); }

void TLPrefRowLabels::setBold(bool bold) { m_group->setBold(bold); }

void TLPrefRowLabels::setDescriptionString(const QString& text, const QRect& control, int extraDrop)
{
    // An empty text changes nothing, so a description set before stays in place.
    if (text.isEmpty()) return;
    m_description->setStringValue(text);
    // The text has to be set first, as the size hint is what the geometry below is made from.
    const QSize fitting = m_description->sizeHint();
    // QRect::bottom() is the last row inside the rectangle, hence the + 1: for a control at y 6
    // with height 18 it is 23, so the description starts at 24, or at 27 with an extra drop of 3.
    m_description->setGeometry(control.x() + 2, control.bottom() + 1 + extraDrop, fitting.width(), fitting.height());
}

// --- TLPrefCheckBoxBox --------------------------------------------------------------------------------

TLPrefCheckBoxBox::TLPrefCheckBoxBox(const QRect& frame, QWidget* parent)
    : QWidget(parent),
      m_checkbox(new TLCheckBox(this, TLControlSize::Small)),
      m_labels(*this, QRect(kPrefGroupLabelX, centredY(frame.height(), kPrefCaptionHeight), kPrefGroupLabelWidth, kPrefCaptionHeight),
               QRect(kPrefCheckBoxLabelX, centredY(frame.height(), kPrefControlHeight), std::min(frame.width() - 165, 244), kPrefControlHeight))
{
    // The labels above are placed from frame because the row gets its own size only here;
    // afterwards height() gives the same number. The caption's width follows the frame up to a
    // limit: a frame 400 wide gives 235, one 500 wide gives 244.
    setGeometry(frame);
    m_checkbox->setGeometry(kPrefCheckBoxX, centredY(height(), kPrefControlHeight), 30, kPrefControlHeight);
    // The box is bound to no property: the row stores the state itself.
    connect(m_checkbox, &QAbstractButton::clicked, this, [this] { buttonAction(); });
}

void TLPrefCheckBoxBox::setSettingsName(const QString& key)
{
    m_settingsName = key;
    updateState();
}

void TLPrefCheckBoxBox::setLabelDescriptionString(const QString& text)
{
    m_labels.setDescriptionString(text, m_checkbox->geometry(), 0);
}

void TLPrefCheckBoxBox::updateState()
{
    // setChecked() does not emit clicked(), so loading the state does not run buttonAction() and
    // write the setting back.
    if (!m_settingsName.isEmpty()) m_checkbox->setChecked(TLSettings::boolForKey(m_settingsName));
}

void TLPrefCheckBoxBox::buttonAction()
{
    if (m_settingsName.isEmpty()) return;
    // clicked() comes after the box has toggled, so isChecked() is already the new state.
    TLSettings::setBoolForKey(m_checkbox->isChecked(), m_settingsName);
    // Just this key has an effect beyond the stored value: the active tool is asked to renew its
    // cursor, after the setting has been written.
    if (m_settingsName != TLSettingToolIconInCursorKey) return;
    // The container, the active tool or its being a TavTool may each be missing; the update is
    // then skipped and the setting stays stored.
    if (const auto container = TavPresetManager::sharedInstance().toolsContainer())
        if (const auto tool = std::dynamic_pointer_cast<TavTool>(container->activeTool())) tool->updateCursor();
}

void TLPrefLayerThumbnailsBox::buttonAction()
{
    // Stores the setting first, so the thumbnails are reset with the new value already in place.
    TLPrefCheckBoxBox::buttonAction();
    forEveryOpenDocument([](TLDocument& document) {
        if (const auto& image = document.image()) image->resetLayersThumbnails();
    });
}

// --- TLPrefPopupBox -----------------------------------------------------------------------------------

TLPrefPopupBox::TLPrefPopupBox(const QRect& frame, QWidget* parent)
    : QWidget(parent),
      m_popup(new TLPopUpButton2(this, TLControlSize::Small)),
      m_labels(*this, QRect(kPrefGroupLabelX, centredY(frame.height(), kPrefCaptionHeight), kPrefGroupLabelWidth, kPrefCaptionHeight), QRect())
{
    setGeometry(frame);
    // The pop-up and its label have no width until setLabelWidth() and setButtonWidth() lay them
    // out.
    const int y = centredY(height(), kPrefControlHeight);
    // At creation the label width and button width are both 0.
    m_popup->setGeometry(kPrefPopupX, y, 0, kPrefControlHeight);
    m_labels.label()->setGeometry(kPrefPopupX - 8, y, 0, kPrefControlHeight);
    // A plain pop-up: the row, not a property, answers the choice.
    m_popup->setAction([this] { buttonAction(); });
}

void TLPrefPopupBox::setSettingsName(const QString& key)
{
    m_settingsName = key;
    updateState();
}

void TLPrefPopupBox::setLabelDescriptionString(const QString& text)
{
    // Placed from the pop-up's position at the time of this call. layoutViews() does not move the
    // description, so the widths should be set before it.
    m_labels.setDescriptionString(text, m_popup->geometry(), 0);
}

void TLPrefPopupBox::setLabelWidth(float width)
{
    m_labelWidth = width;
    layoutViews();
}

void TLPrefPopupBox::setButtonWidth(float width)
{
    m_buttonWidth = width;
    layoutViews();
}

void TLPrefPopupBox::layoutViews()
{
    const int lw = m_labelWidth > 0 ? int(m_labelWidth) : 0;
    const QRect group = groupLabelFrame(*this);
    const int groupRight = group.x() + group.width();
    const int y = centredY(height(), kPrefControlHeight);
    // The group label ends at 20 + 150 = 170. With a label width of 60 the pop-up starts at 170 +
    // 120 - 20 = 270 and the label at 175. A negative label width counts as 0 in both places.
    m_popup->setGeometry(groupRight + 2 * lw - 20, y, int(m_buttonWidth), kPrefControlHeight);
    m_labels.label()->setGeometry(groupRight + 5, y, std::max(0, int(m_labelWidth)), kPrefControlHeight);
}

void TLPrefPopupBox::updatePopupItems()
{
    m_popup->removeAllItems();
    const QStringList titles = items();
    for (int tag = 0; tag < titles.size(); ++tag) {
        m_popup->addItemWithTitle(titles.at(tag));
        // The tag is the title's index in items(), and updateState() selects by it, so
        // indexOfSelectedItem() has to answer in the same numbering.
        TLPlatformPopUpButton::setTagOfItem(m_popup->lastItem(), tag);
    }
    // The old selection went with the old items, so it is made again once the new ones exist.
    updateState();
}

void TLPrefPopupBox::updateState()
{
    m_popup->selectItemWithTag(indexOfSelectedItem());
}

TLPrefControlOptionDragPopupBox::TLPrefControlOptionDragPopupBox(const QRect& frame, QWidget* parent) : TLPrefPopupBox(frame, parent)
{
    // Called here and not in the base constructor, where the virtual items() and
    // indexOfSelectedItem() would not yet reach the overrides of this class.
    updatePopupItems();
}

QStringList TLPrefControlOptionDragPopupBox::items() const
{
    // The position is the stored value: 0 for the first title, 1 for the second. Reordering them
    // would change the meaning of settings already saved.
    return {QStringLiteral("Adjust Brush Size/Opacity"), QStringLiteral("Adjust Brush Size")};
}

int TLPrefControlOptionDragPopupBox::indexOfSelectedItem() const
{
    return TLSettings::integerForKey(TLSettingControlOptionFingerMoveKey);
}

void TLPrefControlOptionDragPopupBox::buttonAction()
{
    // With nothing selected the setting keeps its value.
    if (const QAction* item = popup()->selectedItem())
        TLSettings::setIntegerForKey(TLPlatformPopUpButton::tagOfItem(item), TLSettingControlOptionFingerMoveKey);
}

TLPrefSmoothingModePopupBox::TLPrefSmoothingModePopupBox(const QRect& frame, QWidget* parent) : TLPrefPopupBox(frame, parent)
{
    updatePopupItems();
}

QStringList TLPrefSmoothingModePopupBox::items() const
{
    // The tags 0 to 2 follow this order.
    return {QStringLiteral("Live Spring"), QStringLiteral("Spring"), QStringLiteral("Rope")};
}

// --- TLPrefTextFieldBox -------------------------------------------------------------------------------

TLPrefTextFieldBox::TLPrefTextFieldBox(const QRect& frame, QWidget* parent, SubclassInit)
    : QWidget(parent),
      m_textField(new TLSimpleTextField(this, TLControlSize::Small)),
      m_labels(*this, QRect(kPrefGroupLabelX, centredY(frame.height(), kPrefCaptionHeight), kPrefGroupLabelWidth, kPrefCaptionHeight),
               QRect(kPrefTextFieldLabelX, centredY(frame.height(), kPrefCaptionHeight), std::min(frame.width() - 171, 144), kPrefCaptionHeight))
{
    setGeometry(frame);
    m_textField->setGeometry(kPrefTextFieldX, centredY(height(), kPrefControlHeight), kPrefTextFieldWidth, kPrefControlHeight);
    m_textField->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // QLineEdit emits this on Return and when the field loses the focus, not at each key, so
    // half-typed text is neither corrected nor stored.
    connect(m_textField, &QLineEdit::editingFinished, this, [this] { controlTextDidEndEditing(); });
}

TLPrefTextFieldBox::TLPrefTextFieldBox(const QRect& frame, QWidget* parent) : TLPrefTextFieldBox(frame, parent, SubclassInit{})
{
    // A virtual call in a constructor runs this class's own version, even while a subclass is
    // being made, and that version throws. Subclasses therefore use the SubclassInit constructor,
    // which leaves the call out.
    updateValue();
}

void TLPrefTextFieldBox::setLabelDescriptionString(const QString& text)
{
    m_labels.setDescriptionString(text, m_textField->geometry(), 3);
}

void TLPrefTextFieldBox::updateValue()
{
    // Takes the place of a pure virtual method: a concrete row has to bring its own updateValue().
    throw TavUnimplemented("valueChanged: in TLPrefTextFieldBox");
}

TLPrefGenericTextFieldBox::TLPrefGenericTextFieldBox(const QRect& frame, QWidget* parent) : TLPrefTextFieldBox(frame, parent, SubclassInit{}) {}

void TLPrefGenericTextFieldBox::setSettingsName(const QString& key)
{
    m_settingsName = key;
    updateValue();
}

qint64 TLPrefGenericTextFieldBox::extractNumberFromText(const QString& text)
{
    // Keeps the digits and drops everything else: "1,200 px" gives 1200, "-5" gives 5, and a text
    // without digits gives 0.
    constexpr qint64 largest = std::numeric_limits<qint64>::max();
    qint64 number = 0;
    for (const QChar character : text) {
        if (!character.isDigit()) continue;
        const int digit = character.digitValue();
        // Tested before the multiplication, since signed overflow is undefined. It is true exactly
        // when number * 10 + digit would pass the largest value, and the result then stays at that
        // value.
        if (number > (largest - digit) / 10) return largest;
        number = number * 10 + digit;
    }
    return number;
}

void TLPrefGenericTextFieldBox::updateValue()
{
    if (!m_settingsName.isEmpty()) textField()->setStringValue(QString::number(TLSettings::integerForKey(m_settingsName)));
}

void TLPrefGenericTextFieldBox::controlTextDidEndEditing()
{
    qint64 number = extractNumberFromText(textField()->text());
    // The extracted number is never negative, and an empty field counts as 0. With limits of 1 and
    // 100, an empty field becomes 1 and "250" becomes 100.
    if (number > m_maxValue)
        number = m_maxValue;
    else if (number < m_minValue)
        number = m_minValue;
    // Has to come before valueChanged(), which reads the number from the field again and would
    // otherwise store the value from before the limits.
    textField()->setStringValue(QString::number(number));
    valueChanged();
}

void TLPrefGenericTextFieldBox::valueChanged()
{
    if (m_settingsName.isEmpty()) return;
    const qint64 number = extractNumberFromText(textField()->text());
    // The value is stored as 32 bits, so a larger number is held at the limit instead of wrapping:
    // 3000000000 is stored as 2147483647.
    const auto stored = qint32(std::clamp<qint64>(number, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()));
    TLSettings::setIntegerForKey(stored, m_settingsName);
    if (m_settingsName == TLSettingUndoStepsKey) {
        // Undo managers that already exist are given the new number of levels directly; documents
        // without an image or an undo manager are passed over.
        forEveryOpenDocument([stored](TLDocument& document) {
            if (const auto& image = document.image())
                if (const auto& undoManager = image->undoManager()) undoManager->setLevelsOfUndo(stored);
        });
    } else if (m_settingsName == TLSettingDocumentAutosavingPeriod) {
        // No value is handed over here, so the new period has to be in the settings before the
        // documents are told.
        forEveryOpenDocument([](TLDocument& document) { document.updatePeriodicAutosavingProperties(); });
    }
}

TLPrefEyeDropperTextFieldBox::TLPrefEyeDropperTextFieldBox(const QRect& frame, QWidget* parent)
    : TLPrefTextFieldBox(frame, parent, SubclassInit{})
{
}

void TLPrefEyeDropperTextFieldBox::setSettingsName(const QString& key)
{
    m_settingsName = key;
    updateValue();
}

QString TLPrefEyeDropperTextFieldBox::extractNumberFromText(const QString& text)
{
    QString cleaned;
    for (QChar character : text) {
        // A decimal comma becomes a point, which leadingFloatValue() expects: "1,5 s" comes out as
        // "1.5 ". Text with several numbers is kept, and the caller takes the first.
        if (character == QLatin1Char(',')) character = QLatin1Char('.');
        if (character.isDigit() || character == QLatin1Char(' ') || character == QLatin1Char('.') || character == QLatin1Char('-'))
            cleaned.append(character);
    }
    return cleaned;
}

void TLPrefEyeDropperTextFieldBox::updateValue()
{
    if (!m_settingsName.isEmpty()) textField()->setStringValue(QString::asprintf("%.01f", double(TLSettings::floatForKey(m_settingsName))));
}

void TLPrefEyeDropperTextFieldBox::controlTextDidEndEditing()
{
    // Rounds to one decimal before the limits are checked, so the check applies to the number the
    // user will see: "1,96" becomes "2.0" and is accepted, "3" is brought down to "2.0", and a
    // text without a number becomes "0.0".
    QString shown = QString::asprintf("%.01f", double(leadingFloatValue(extractNumberFromText(textField()->text()))));
    const float value = leadingFloatValue(shown);
    if (value > kPrefEyedropperMaxDelay)
        shown = QStringLiteral("2.0");
    else if (value < 0)
        shown = QStringLiteral("0.0");
    // Written before valueChanged(), which parses the field again, so the stored value is the
    // rounded and limited one.
    textField()->setStringValue(shown);
    valueChanged();
}

void TLPrefEyeDropperTextFieldBox::valueChanged()
{
    if (!m_settingsName.isEmpty()) TLSettings::setFloatForKey(leadingFloatValue(extractNumberFromText(textField()->text())), m_settingsName);
}
