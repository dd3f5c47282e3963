// The box family: every box's caption and controls with their frames (stated bottom-left, as the
// boxes lay them out) at two widths, which controls get the names and the enabled flag, and the
// re-layouts, the clickable row and the rules.

#include "tests/ui/controls/ControlsTestSupport.h"

#include "platform/TavTypeName.h"
#include "ui/controls/TLCheckBox.h"
#include "ui/controls/TLCheckBoxBox.h"
#include "ui/controls/TLClickableCheckBoxBox.h"
#include "ui/controls/TLClickableCheckBoxBoxDelegate.h"
#include "ui/controls/TLColorButton.h"
#include "ui/controls/TLColorButtonBox.h"
#include "ui/controls/TLDoubleTextFieldWideBox.h"
#include "ui/controls/TLFlippedGeometry.h"
#include "ui/controls/TLImageButton.h"
#include "ui/controls/TLImageButtonBox.h"
#include "ui/controls/TLLabel.h"
#include "ui/controls/TLLabelBox.h"
#include "ui/controls/TLPopUpButton2.h"
#include "ui/controls/TLPopUpButtonBox.h"
#include "ui/controls/TLSegmentBox.h"
#include "ui/controls/TLSegmentControl.h"
#include "ui/controls/TLSlider.h"
#include "ui/controls/TLSliderBox.h"
#include "ui/controls/TLStepper.h"
#include "ui/controls/TLTextField.h"
#include "ui/controls/TLTextFieldBox.h"
#include "ui/controls/TLTextFieldStepperBox.h"
#include "ui/controls/TLViewRegistry.h"
#include "util/TavColorAdditions.h"

#include <QRect>

#include <memory>
#include <vector>

using namespace controlstest;

namespace {

// Checks control boxes against a table of expected child frames, then looks at single boxes for
// what the table cannot show. The table test makes a member by class name at two widths, compares
// its direct children in order of creation, then names and disables the box and compares what
// reached them. The later tests cover label widths, captions, resizing, painting, clicks and the
// class registry. Boxes are children of the fixture's window and go with it, while a changed
// registry entry outlives a test and has to be put back.
struct Frame {
    int x, y, width, height;
    bool operator==(const Frame&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Frame.
// Without it a failed comparison would print the raw bytes of the struct.
void PrintTo(const Frame& f, std::ostream* os) { *os << "(" << f.x << ", " << f.y << ", " << f.width << ", " << f.height << ")"; }

// A child's frame as the box shows it, measured from the box's lower left corner.
Frame frameOf(const QWidget& child)
{
    // The flip uses the parent's height, so the child must have a parent. A rule at Qt y 5, 1
    // high, in a 30-point box gives 30 - 5 - 1 = 24.
    const QRect r = flipped::rectInHeight(TavRect::fromQRectF(QRectF(child.geometry())), child.parentWidget()->height()).toQRectF().toRect();
    return {r.x(), r.y(), r.width(), r.height()};
}

// Limited to direct children because controls may have child widgets of their own. Qt lists
// children in the order they were added, which lets the table be matched by index.
QList<QWidget*> subviewsOf(const QWidget& box) { return box.findChildren<QWidget*>(Qt::FindDirectChildrenOnly); }

// What a child is given: the box's propertyName ("name"), its property2Name ("name2"), the
// enabled flag ("enabled"), several of these, or nothing.
struct Child {
    // Compared with the name of the child's dynamic type, so a derived class in its place fails.
    const char* className;
    Frame at250;
    Frame at400;
    // Words separated by spaces; an empty string means the child must stay unnamed and enabled.
    const char* receives;
};

struct Member {
    const char* className;
    // Serves twice: as the height the box is made with and as the value its boxHeight() must
    // report.
    double boxHeight;
    std::vector<Child> children;  // in the order the box makes them; the caption first
};

// The family, with c(16) = 7, c(18) = 6, c(22) = 4 in a 30-point row and c(16) = 22 in a 60-point
// one; g = 5 at 250 points and 15 at 400.
const std::vector<Member> kFamily{
    {"TLSliderBox", 30, {{"TLLabel", {0, 7, 100, 16}, {0, 7, 100, 16}, ""}, {"TLSlider", {115, 0, 120, 30}, {115, 0, 270, 30}, "name"}}},
    {"TLSliderTextFieldWideBox", 30,
     {{"TLDragLabel", {0, 7, 85, 16}, {0, 7, 85, 16}, "name enabled"},
      {"TLSlider", {100, 0, 45, 30}, {100, 0, 195, 30}, "name enabled"},
      {"TLTextField", {160, 6, 70, 18}, {310, 6, 70, 18}, "name enabled"}}},
    {"TLTextFieldBox", 30,
     {{"TLDragLabel", {0, 7, 100, 16}, {0, 7, 100, 16}, "name enabled"}, {"TLTextField", {108, 6, 125, 18}, {118, 6, 194, 18}, "name enabled"}}},
    {"TLTextFieldWideBox", 30,
     {{"TLDragLabel", {0, 7, 100, 16}, {0, 7, 100, 16}, "name enabled"}, {"TLTextField", {108, 6, 125, 18}, {118, 6, 265, 18}, "name enabled"}}},
    {"TLSmallTextFieldBox", 30,
     {{"TLDragLabel", {0, 7, 20, 16}, {0, 7, 20, 16}, "name enabled"}, {"TLTextField", {25, 6, 194, 18}, {25, 6, 194, 18}, "name enabled"}}},
    {"TLMediumTextFieldBox", 30,
     {{"TLDragLabel", {0, 7, 50, 16}, {0, 7, 50, 16}, "name enabled"}, {"TLTextField", {55, 6, 191, 18}, {55, 6, 194, 18}, "name enabled"}}},
    {"TLDoubleTextFieldWideBox", 30,
     {{"TLLabel", {0, 7, 80, 16}, {0, 7, 80, 16}, "enabled"},
      {"TLTextField", {75, 6, 70, 18}, {225, 6, 70, 18}, "name enabled"},
      {"TLLabel", {145, 7, 15, 16}, {295, 7, 15, 16}, ""},
      {"TLTextField", {160, 6, 70, 18}, {310, 6, 70, 18}, "name2 enabled"}}},
    {"TLTextFieldStepperBox", 30,
     {{"TLDragLabel", {0, 7, 100, 16}, {0, 7, 100, 16}, "name enabled"},
      {"TLTextField", {118, 6, 98, 18}, {118, 6, 194, 18}, "name enabled"},
      {"TLStepper", {218, 3, 15, 22}, {314, 3, 15, 22}, "name enabled"}}},
    {"TLStringTextFieldBox", 30,
     {{"TLLabel", {0, 7, 100, 16}, {0, 7, 100, 16}, ""}, {"TLStringTextField", {118, 6, 115, 18}, {118, 6, 194, 18}, "name"}}},
    {"TLPopUpButtonBox", 30,
     {{"TLLabel", {0, 7, 100, 16}, {0, 7, 100, 16}, ""}, {"TLPopUpButton2", {105, 4, 130, 22}, {115, 4, 200, 22}, "name"}}},
    {"TLPopUpButtonWideBox", 30,
     {{"TLLabel", {0, 7, 85, 16}, {0, 7, 85, 16}, ""}, {"TLPopUpButton2", {97, 4, 136, 22}, {97, 4, 286, 22}, "name"}}},
    {"TLPopUpButtonWideBox2", 30,
     {{"TLLabel", {0, 7, 100, 16}, {0, 7, 100, 16}, ""}, {"TLPopUpButton2", {105, 4, 130, 22}, {115, 4, 270, 22}, "name"}}},
    {"TLCheckBoxBox", 30,
     {{"TLLabel", {0, 7, 100, 16}, {0, 7, 100, 16}, "enabled"}, {"TLCheckBox", {105, 6, 130, 18}, {115, 6, 270, 18}, "name enabled"}}},
    {"TLCheckBoxWideBox", 30,
     {{"TLLabel", {0, 7, 85, 16}, {0, 7, 85, 16}, "enabled"}, {"TLCheckBox", {92, 6, 18, 18}, {92, 6, 18, 18}, "name enabled"}}},
    {"TLClickableCheckBoxBox", 30,
     {{"TLLabel", {10, 7, 212, 16}, {10, 7, 362, 16}, ""}, {"TLCheckBox", {222, 6, 18, 18}, {372, 6, 18, 18}, "name"}}},
    {"TLSegmentBox", 30,
     {{"TLLabel", {0, 0, 0, 0}, {0, 0, 0, 0}, "enabled"}, {"TLSegmentControl", {0, 0, 200, 18}, {0, 0, 200, 18}, "name enabled"}}},
    {"TLSegmentWideBox", 30,
     {{"TLLabel", {0, 7, 85, 16}, {0, 7, 85, 16}, ""}, {"TLSegmentControl", {97, 6, 133, 18}, {97, 6, 283, 18}, "name"}}},
    {"TLButtonBox", 30, {{"TLActionButton", {118, 7, 114, 16}, {118, 7, 244, 16}, ""}}},
    {"TLImageButtonBox", 60, {{"TLLabel", {0, 22, 100, 16}, {0, 22, 100, 16}, ""}, {"TLImageButton", {115, 0, 60, 60}, {115, 0, 60, 60}, "name"}}},
    {"TLColorButtonBox", 30,
     {{"TLLabel", {0, 7, 100, 16}, {0, 7, 100, 16}, "enabled"}, {"TLColorButton", {115, 0, 30, 30}, {115, 0, 30, 30}, "name enabled"}}},
    {"TLColorButtonWideBox", 30,
     {{"TLLabel", {0, 7, 85, 16}, {0, 7, 85, 16}, "enabled"}, {"TLColorButton", {92, 0, 30, 30}, {92, 0, 30, 30}, "name enabled"}}},
    {"TLGradientButtonBox", 60,
     {{"TLLabel", {0, 22, 100, 16}, {0, 22, 100, 16}, ""}, {"TLGradientButton", {115, 0, 60, 60}, {115, 0, 60, 60}, "name"}}},
    {"TLGradientButtonWideBox", 60,
     {{"TLLabel", {0, 22, 85, 16}, {0, 22, 85, 16}, ""}, {"TLGradientButton", {92, 0, 60, 60}, {92, 0, 60, 60}, "name"}}},
    {"TLPatternButtonBox", 60,
     {{"TLLabel", {0, 22, 100, 16}, {0, 22, 100, 16}, ""}, {"TLPatternButton", {115, 0, 60, 60}, {115, 0, 60, 60}, "name"}}},
    {"TLGenericPresetButtonBox", 60,
     {{"TLLabel", {0, 22, 100, 16}, {0, 22, 100, 16}, ""}, {"TLGenericPresetButton", {115, 0, 60, 60}, {115, 0, 60, 60}, "name"}}},
    {"TLLabelBox", 30, {{"TLLabel", {10, 0, 100, 16}, {10, 0, 100, 16}, ""}, {"TLDarkGrayView", {0, 24, 250, 1}, {0, 24, 400, 1}, ""}}},
    {"TLSeparatorBox", 15, {{"TLDarkGrayView", {0, 7, 250, 1}, {0, 7, 400, 1}, ""}}},
    {"TLSizeInPiexelsBox", 30, {{"TLLabel", {0, 7, 100, 16}, {0, 7, 100, 16}, ""}, {"TLLabel", {115, 7, 100, 16}, {115, 7, 100, 16}, ""}}},
};

// Splits into whole words, since a plain substring search would find "name" inside "name2".
// Skipping empty parts makes "" an empty list.
bool receives(const Child& child, const char* what)
{
    const QStringList listed = QString::fromLatin1(child.receives).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return listed.contains(QLatin1String(what));
}

// The name a child was given, or null.
QString nameOf(QWidget* child)
{
    // The cast goes sideways from the widget to the protocol. A child that does not implement it
    // yields an empty name, which is what the table test expects where no name is listed.
    const auto* control = dynamic_cast<TLControlProtocol*>(child);
    return control ? control->propertyName() : QString();
}

class ControlBoxes : public ::testing::Test {
protected:
    QWidget window;

    // Null when the class name is unknown or the view made is not a Box. The window is the parent
    // and so the owner.
    template <class Box = TLControlBox>
    Box* make(const char* className, int width, double height)
    {
        QWidget* view = TLViewRegistry::createWithClassNameFrame(QString::fromLatin1(className), QRect(0, 0, width, int(height)), &window);
        return dynamic_cast<Box*>(view);
    }
};

}  // namespace

// Rows are centred by height: (30 - 16) / 2 = 7 and (60 - 16) / 2 = 22. A width-sizable control
// takes what is left: the slider of TLSliderBox starts at 115 and stops 15 short of the edge, so
// it is 250 - 115 - 15 = 120 wide, or 270 in a 400-point box.
TEST_F(ControlBoxes, EveryMemberLaysOutItsCaptionAndControlsAndHandsOnNamesAndTheEnabledFlag)
{
    for (const Member& member : kFamily) {
        // Two widths are needed to see the caps: at 400 the field of TLTextFieldBox stops at 194
        // while that of TLTextFieldWideBox grows to 265.
        for (const int width : {250, 400}) {
            SCOPED_TRACE(QStringLiteral("%1 %2 wide").arg(QLatin1String(member.className)).arg(width).toStdString());
            TLControlBox* box = make(member.className, width, member.boxHeight);
            ASSERT_TRUE(box);
            EXPECT_EQ(box->boxHeight(), member.boxHeight);
            const QList<QWidget*> subviews = subviewsOf(*box);
            // Fatal on purpose, because the loops below index the children by the table's
            // positions.
            ASSERT_EQ(size_t(subviews.size()), member.children.size());
            for (size_t i = 0; i < member.children.size(); ++i) {
                const Child& child = member.children[i];
                QWidget* view = subviews[int(i)];
                SCOPED_TRACE(i);
                EXPECT_EQ(demangledTypeName(typeid(*view)), QLatin1String(child.className));
                EXPECT_EQ(frameOf(*view), width == 250 ? child.at250 : child.at400);
            }

            box->setPropertyName(QStringLiteral("alpha"));
            // The second name exists on the double box alone, and no other row of the table lists
            // "name2".
            if (auto* pair = dynamic_cast<TLDoubleTextFieldWideBox*>(box)) pair->setProperty2Name(QStringLiteral("beta"));
            box->setEnabled(false);
            for (size_t i = 0; i < member.children.size(); ++i) {
                const Child& child = member.children[i];
                QWidget* view = subviews[int(i)];
                SCOPED_TRACE(child.className);
                const QString expectedName = receives(child, "name") ? QStringLiteral("alpha") : receives(child, "name2") ? QStringLiteral("beta") : QString();
                EXPECT_EQ(nameOf(view), expectedName);
                // Plain Qt disabling of a parent would reach all its children. Here the ones not
                // marked "enabled" must stay enabled, so the box has to hand the flag on
                // selectively.
                EXPECT_EQ(view->isEnabled(), !receives(child, "enabled"));
            }
            // Deleting the box takes it out of the window before the next one is made.
            delete box;
        }
    }
}

TEST_F(ControlBoxes, TheTextFieldCapsAndTheLabelWidth)
{
    // Without the cap the field would be 600 - 118 - 17 = 465 wide. It is held at 394, which is 6
    // less than the maximum of 400.
    auto* wide = make<TLTextFieldBox>("TLTextFieldWideBox", 600, 30);
    EXPECT_EQ(wide->maxTextfieldSize(), 400);
    EXPECT_EQ(frameOf(*wide->textField()), (Frame{118, 6, 394, 18}));

    struct Case {
        int boxWidth;
        int labelWidth;
        Frame caption;
        Frame field;
    };
    // Widths of 0 and -4 fall back to the 100-point caption. With 60 the field starts 8 further on
    // at 68 and is 250 - 68 - 17 = 165 wide. In the 400-point box the gap is 18, and the 315 left
    // over are capped at 194.
    for (const Case& c : {Case{250, 0, {0, 7, 100, 16}, {108, 6, 125, 18}}, Case{250, -4, {0, 7, 100, 16}, {108, 6, 125, 18}},
                          Case{400, 50, {0, 7, 50, 16}, {68, 6, 194, 18}}, Case{250, 60, {0, 7, 60, 16}, {68, 6, 165, 18}}}) {
        SCOPED_TRACE(c.labelWidth);
        auto* box = make<TLTextFieldBox>("TLTextFieldBox", c.boxWidth, 30);
        box->setLabelWidth(c.labelWidth);
        // The getter returns the number that was set, even where the layout falls back to 100.
        EXPECT_EQ(box->labelWidth(), c.labelWidth);
        EXPECT_EQ(frameOf(*box->label()), c.caption);
        EXPECT_EQ(frameOf(*box->textField()), c.field);
    }
}

TEST_F(ControlBoxes, LabelWidthsLayTheRowOutAgain)
{
    auto* popUp = make<TLPopUpButtonBox>("TLPopUpButtonBox", 400, 30);
    EXPECT_EQ(frameOf(*popUp->popupButton()), (Frame{115, 4, 200, 22}));
    // 100 is already the caption's width, yet the call still lays the row out, and this layout has
    // no 200-point cap: 400 - 115 - 15 = 270.
    popUp->setLabelWidth(100);
    EXPECT_EQ(frameOf(*popUp->popupButton()), (Frame{115, 4, 270, 22}));

    auto* stepper = make<TLTextFieldStepperBox>("TLTextFieldStepperBox", 250, 30);
    // The stepper keeps its place at 218 and the field takes up the room: it starts at 60 + 18 =
    // 78 and ends 2 before the stepper, so it is 138 wide.
    stepper->setLabelWidth(60);
    EXPECT_EQ(frameOf(*stepper->label()), (Frame{0, 7, 60, 16}));
    EXPECT_EQ(frameOf(*stepper->textField()), (Frame{78, 6, 138, 18}));
    EXPECT_EQ(frameOf(*stepper->stepper()), (Frame{218, 3, 15, 22}));

    auto* checkBox = make<TLCheckBoxBox>("TLCheckBoxBox", 250, 30);
    // The gap after the caption is 15 here, where a newly made 250-point box has 5. That gives x =
    // 75 and a width of 250 - 75 - 15 = 160.
    checkBox->setLabelWidth(60);
    EXPECT_EQ(frameOf(*checkBox->label()), (Frame{0, 7, 60, 16}));
    EXPECT_EQ(frameOf(*checkBox->checkbox()), (Frame{75, 6, 160, 18}));
}

TEST_F(ControlBoxes, TheSegmentBoxIsLaidOutByACaptionOrAWidthButNotByANullCaption)
{
    auto* box = make<TLSegmentBox>("TLSegmentBox", 400, 30);
    // A null string leaves the frames from creation in place: an empty caption frame and the
    // segment in the lower left corner.
    box->setLabelString(QString());
    EXPECT_EQ(frameOf(*box->label()), (Frame{0, 0, 0, 0}));
    EXPECT_EQ(frameOf(*box->segment()), (Frame{0, 0, 200, 18}));
    EXPECT_EQ(box->labelWidth(), 100);

    // An empty string is not null in Qt, so this one does trigger the layout. The caption gets its
    // row although it has no text.
    box->setLabelString(QStringLiteral(""));
    EXPECT_EQ(frameOf(*box->label()), (Frame{0, 7, 100, 16}));
    EXPECT_EQ(frameOf(*box->segment()), (Frame{118, 3, 194, 18}));

    auto* narrow = make<TLSegmentBox>("TLSegmentBox", 250, 30);
    // A width alone is enough to lay the box out. The segment starts at 80 + 18 = 98 and stops 10
    // short of the edge: 250 - 98 - 10 = 142.
    narrow->setLabelWidth(80);
    EXPECT_EQ(frameOf(*narrow->label()), (Frame{0, 7, 80, 16}));
    EXPECT_EQ(frameOf(*narrow->segment()), (Frame{98, 3, 142, 18}));
}

TEST_F(ControlBoxes, TheEnabledFlagActsOnlyWhenItChangesAndHidesAColourButton)
{
    auto* box = make<TLTextFieldBox>("TLTextFieldBox", 250, 30);
    // The field is disabled behind the box's back. The box still counts as enabled, so setting
    // true again changes nothing and does not reach the field; going to false and back does.
    box->textField()->setEnabled(false);
    box->setEnabled(true);
    EXPECT_FALSE(box->textField()->isEnabled());
    box->setEnabled(false);
    box->setEnabled(true);
    EXPECT_TRUE(box->textField()->isEnabled());

    auto* colour = make<TLColorButtonBox>("TLColorButtonBox", 250, 30);
    colour->setEnabled(false);
    // isHidden reports the button's own hidden state, so it can be checked although the window is
    // not shown.
    EXPECT_TRUE(colour->button()->isHidden());
    colour->setEnabled(true);
    EXPECT_FALSE(colour->button()->isHidden());
    EXPECT_TRUE(colour->button()->isEnabled());
}

TEST_F(ControlBoxes, ValueButtonsGetTheNameAndEditInAModalEditor)
{
    auto* colour = make<TLColorButtonBox>("TLColorButtonBox", 250, 30);
    // The modal flag is off on a new box and comes on with the property name.
    EXPECT_FALSE(colour->button()->modalEditor());
    colour->setPropertyName(QStringLiteral("colorItem"));
    EXPECT_EQ(colour->button()->propertyName(), QStringLiteral("colorItem"));
    EXPECT_TRUE(colour->button()->modalEditor());

    auto* image = make<TLImageButtonBox>("TLImageButtonBox", 250, 60);
    // Set before the name, so the check also shows that naming the box does not lose the flag.
    image->setInvert(true);
    image->setPropertyName(QStringLiteral("mask"));
    EXPECT_TRUE(image->button()->invert());
    EXPECT_TRUE(image->button()->modalEditor());
}

TEST_F(ControlBoxes, WidthSizableControlsFollowTheBoxAndEveryChildKeepsItsDistanceFromTheBottom)
{
    window.resize(500, 100);
    auto* box = make<TLSliderBox>("TLSliderBox", 250, 30);
    // Qt holds back resize events for hidden widgets until they are shown, so the window has to be
    // up before the box is resized.
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The width follows the box, 300 - 115 - 15 = 170, while the 10 extra points of height go
    // above the children: their distances from the bottom stay 0 and 7.
    box->resize(300, 40);
    EXPECT_EQ(frameOf(*box->slider()), (Frame{115, 0, 170, 30}));
    EXPECT_EQ(frameOf(*box->label()), (Frame{0, 7, 100, 16}));
    // 100 - 115 - 15 would be negative, so the width stops at 0.
    box->resize(100, 30);
    EXPECT_EQ(frameOf(*box->slider()), (Frame{115, 0, 0, 30}));
    // Returning to 250 must give 120 again. Adding the 150 points of growth to the clamped 0 would
    // give 150 instead.
    box->resize(250, 30);
    EXPECT_EQ(frameOf(*box->slider()), (Frame{115, 0, 120, 30}));
}

TEST_F(ControlBoxes, TheLabelBoxsRuleKeepsItsDistanceFromTheTopOfTheNominalRow)
{
    // In the 30-point row the rule at 24 has 30 - 24 - 1 = 5 points above it. The same 5 in a box
    // 40 high put it at 34.
    auto* box = make<TLLabelBox>("TLLabelBox", 250, 40);
    EXPECT_EQ(frameOf(*subviewsOf(*box).last()), (Frame{0, 34, 250, 1}));
}

namespace {

// Adds no behaviour: it is a separate type for dynamic_cast to recognise. The inherited
// constructors let the registry make it with the same arguments.
struct FullerColorButton : TLColorButton {
    using TLColorButton::TLColorButton;
};

// Puts the least colour button back under its name whatever the test did.
struct ColorButtonRegistration {
    ~ColorButtonRegistration() { TLViewRegistry::registerClass<TLColorButton>(QStringLiteral("TLColorButton")); }
};

}  // namespace

TEST_F(ControlBoxes, BoxesMakeTheirValueButtonsByClassNameSoThatAFullerButtonCanStandIn)
{
    // Declared before the registration so that its destructor undoes it at the end of the test.
    // Otherwise later boxes would get the substitute, and the exact type names in the table would
    // no longer match.
    const ColorButtonRegistration restore;
    // Registering a name a second time replaces the earlier class.
    TLViewRegistry::registerClass<FullerColorButton>(QStringLiteral("TLColorButton"));
    auto* box = make<TLColorButtonBox>("TLColorButtonBox", 250, 30);
    EXPECT_TRUE(dynamic_cast<FullerColorButton*>(box->button()));
}

TEST_F(ControlBoxes, AnUnknownClassNameMakesNoView)
{
    EXPECT_EQ(TLViewRegistry::createWithClassNameFrame(QStringLiteral("TLNoSuchBox"), QRect(0, 0, 10, 10), &window), nullptr);
    // The required variant throws when the class is known but of the wrong type: the name makes a
    // slider box where a colour button is asked for.
    EXPECT_THROW(TLViewRegistry::createRequiredWithClassNameFrame<TLColorButton>(QStringLiteral("TLSliderBox"), QRect(0, 0, 250, 30), &window),
                 std::logic_error);
    // Neither attempt may leave a child behind in the window, including the box of the wrong type.
    EXPECT_TRUE(subviewsOf(window).isEmpty());
}

namespace {

// Keeps the rows in the order they report, so a missing, repeated or wrong call shows in one
// comparison. The pointers are not owned.
struct ClickRecorder : TLClickableCheckBoxBoxDelegate {
    std::vector<TLClickableCheckBoxBox*> clicked;
    void boxClicked(TLClickableCheckBoxBox* box) override { clicked.push_back(box); }
};

}  // namespace

TEST_F(ControlBoxes, AClickableRowReportsAClickReleasedInsideIt)
{
    window.resize(300, 100);
    auto* row = make<TLClickableCheckBoxBox>("TLClickableCheckBoxBox", 250, 30);
    ClickRecorder recorder;
    row->setDelegate(&recorder);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    QTest::mousePress(row, Qt::LeftButton, {}, {20, 15});
    // y 45 lies below the 30-point row, so this release must not count, although the press was
    // inside.
    QTest::mouseRelease(row, Qt::LeftButton, {}, {20, 45});
    EXPECT_TRUE(recorder.clicked.empty());
    QTest::mousePress(row, Qt::LeftButton, {}, {20, 15});
    // The release point differs from the press point: it has to be inside the row, not in the same
    // spot.
    QTest::mouseRelease(row, Qt::LeftButton, {}, {30, 20});
    EXPECT_EQ(recorder.clicked, std::vector<TLClickableCheckBoxBox*>{row});
}

TEST_F(ControlBoxes, AClickableRowIgnoresANullNameAndPaintsItsSelection)
{
    auto* row = make<TLClickableCheckBoxBox>("TLClickableCheckBoxBox", 250, 30);
    row->setPropertyName(QStringLiteral("enabled"));
    // The null name must leave both the row and its check box with the earlier one.
    row->setPropertyName(QString());
    EXPECT_EQ(row->propertyName(), QStringLiteral("enabled"));
    EXPECT_EQ(row->checkbox()->propertyName(), QStringLiteral("enabled"));

    // The caption starts at x 10, so this point shows bare background whose colour depends on the
    // selection.
    const QPoint inside(5, 2);
    EXPECT_EQ(render(*row).pixel(inside), color::qColor(color::tavloraDarkestGrayColor()).rgb());
    row->setSelected(true);
    EXPECT_EQ(render(*row).pixel(inside), color::qColor(color::tavloraDarkGrayColor()).rgb());
}
