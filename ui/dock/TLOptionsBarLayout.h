#pragma once
// Lays the controls of an options bar (or of a group inside one) out in one row, left to right,
// each named after the property, object slot or action it shows, so that the bar's binding finds
// them: captioned numeric fields with steppers, pop-ups, check boxes, segment controls and
// buttons. A group is a row of its own inside the row, for the parts of a bar
// that are shown or hidden as a whole. The bars' layout builders use it. Main thread only.

#include "ui/dock/TLLayoutRegistry.h"
#include "ui/dock/TLToolOptionsRegistry.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <vector>
#include <memory>

class QHBoxLayout;
class QSize;
class QWidget;
class TLButton;
class TLCheckBox;
class TLDragLabel;
class TLPopUpButton2;
class TLSegmentControl;
class TLStepper;
class TLTextField;
class TLTextFieldStepperBox;
class TavProperties;
class TLToolOptions2Controller;

// One option of a row: a property key, with a caption of its own or the property's title.
struct TLBarOption {
    TLBarOption(const char* key, const char* caption = nullptr) : key(key), caption(caption) {}
    const char* key;
    const char* caption;
};

class TLOptionsBarLayout {
public:
    // The options bar's height; the rows' controls are centred in it.
    static constexpr int kBarHeight = 33;

    // A new top view with an empty row.
    TLOptionsBarLayout();
    // The row of an existing view (a group).
    explicit TLOptionsBarLayout(QWidget* view);

    QWidget* view() const { return m_view; }

    // A caption that drags the value, a field and a stepper, all three for the key, in their box.
    struct FieldControls {
        TLDragLabel* caption = nullptr;
        TLTextField* field = nullptr;
        TLStepper* stepper = nullptr;
        TLTextFieldStepperBox* box = nullptr;
    };
    FieldControls addField(const QString& key, const QString& caption);
    TLPopUpButton2* addPopUp(const QString& key, const QString& caption);
    TLCheckBox* addCheckBox(const QString& key, const QString& caption);
    TLSegmentControl* addSegments(const QString& key);
    // One control per option, captioned with its caption or the property's title, of the kind its property in the
    // set (none for no set) asks for: a pop-up for an option list, a check box for a switch, else a field. A key the
    // set lacks gets a field under the key, which stays unbound.
    void addOptions(const std::shared_ptr<TavProperties>& properties, const std::vector<TLBarOption>& options);
    // The same for the bar's tool's properties.
    void addToolOptions(const TLToolOptions2Controller& bar, const std::vector<TLBarOption>& options);
    // A value button of the registered class (TLGradientButton, ...) for the object slot of the key.
    QWidget* addObjectButton(const QString& className, const QString& key, const QSize& size);
    // The button of the tool's colour, whose click opens the shared colour editor on it, when the
    // bar's tool paints with the current colour (not the eraser, which keeps a colour of its own).
    void addToolColorButton(const TLToolOptions2Controller& bar);
    // A button that performs the property set's action of the name.
    TLButton* addActionButton(const QString& title, const QString& actionName);
    // A button that calls the function with itself when clicked.
    using Click = std::function<void(QWidget* sender)>;
    TLButton* addButton(const QString& title, Click clicked);
    // A group: a view of its own in this row, with its own row.
    TLOptionsBarLayout addGroup(const QString& name);
    // Space between parts.
    void addSpacing(int points = 10);
    // The rest of the width; the controls keep to the left.
    void addStretch();

    // A click calling the bar's member, with or without the clicked button, while the bar lives;
    // nothing after it went.
    template<class Bar>
    static Click callOnBar(Bar& bar, void (Bar::*member)())
    {
        return callOnBar(bar, [member](Bar& shown, QWidget*) { (shown.*member)(); });
    }
    template<class Bar>
    static Click callOnBar(Bar& bar, void (Bar::*member)(QWidget*))
    {
        return callOnBar(bar, [member](Bar& shown, QWidget* sender) { (shown.*member)(sender); });
    }

    // Registers the bar class under its name and its layout, built by the function for the bar,
    // under the layout's name; answers true so that files can register while they are loaded.
    template<class Bar, class Build>
    static bool registerBar(const char* className, const char* layoutName, Build build)
    {
        TLLayoutRegistry<TLToolOptions2Controller>::registerLayoutName(
            QString::fromLatin1(layoutName), [build](TLToolOptions2Controller& owner) -> QWidget* { return build(dynamic_cast<Bar&>(owner)); });
        return TLToolOptionsRegistry::registerClassName<Bar>(QString::fromLatin1(className));
    }

private:
    template<class Bar, class Call>
    static Click callOnBar(Bar& bar, Call call)
    {
        std::weak_ptr<Bar> weakBar = std::static_pointer_cast<Bar>(bar.shared_from_this());
        return [weakBar, call](QWidget* sender) {
            if (const auto shown = weakBar.lock()) call(*shown, sender);
        };
    }

    QPointer<QWidget> m_view;
    QHBoxLayout* m_row = nullptr;
};
