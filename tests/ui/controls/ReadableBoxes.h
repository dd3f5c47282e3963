#pragma once
// What a user cannot read in the control boxes of a view (an options bar, a window): a caption,
// number field or pop-up narrower than its content asks for, and a caption that is a code name
// rather than a human title (its box's key, a word starting in lower case, or camel case such as
// "tiltCenterX"), and a part cut off by its box's edge. One line per fault, "<box key>: <what>",
// so that a failing table names the rows.

#include "ui/controls/TLControlBox.h"
#include "ui/controls/TLLabel.h"
#include "ui/controls/TLPlatformPopUpButton.h"
#include "ui/controls/TLSimpleTextField.h"

#include <QRegularExpression>
#include <QStringList>
#include <QWidget>

#include <string>
#include <typeinfo>

namespace readableboxes {

inline bool isCodeName(const QString& caption, const QString& key)
{
    static const QRegularExpression camelHump(QStringLiteral("[a-z][A-Z0-9]"));
    if (caption.isEmpty()) return false;
    return caption == key || caption.front().isLower() || camelHump.match(caption).hasMatch();
}

inline std::string unreadableParts(const QWidget& view)
{
    QStringList faults;
    // The boxes declare no meta-object of their own: found by their C++ type.
    for (const QWidget* child : view.findChildren<QWidget*>()) {
        const auto* box = dynamic_cast<const TLControlBox*>(child);
        if (!box) continue;
        const QString key = box->propertyName();
        if (const TLLabel* caption = box->label(); caption && isCodeName(caption->stringValue(), key))
            faults << QStringLiteral("%1: code name \"%2\"").arg(key, caption->stringValue());
        for (const QWidget* part : box->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            const auto* caption = dynamic_cast<const TLLabel*>(part);
            const bool showsText = (caption && !caption->stringValue().isEmpty()) || dynamic_cast<const TLSimpleTextField*>(part) ||
                                   dynamic_cast<const TLPlatformPopUpButton*>(part);
            if (!showsText || part->isHidden()) continue;
            const QString what = QString::fromLatin1(typeid(*part).name());
            if (part->sizeHint().width() > part->width())
                faults << QStringLiteral("%1: %2 is %3 wide for %4").arg(key, what).arg(part->width()).arg(part->sizeHint().width());
            if (part->geometry().right() >= box->width()) faults << QStringLiteral("%1: %2 ends outside its box").arg(key, what);
        }
    }
    return faults.join(QLatin1Char('\n')).toStdString();
}

}  // namespace readableboxes
