#pragma once
// The views that interface layouts and boxes create by class name: the boxes and the value buttons
// they hold. Each class registers a factory under its name when its file is loaded; a later
// registration of the name replaces the earlier one, so a fuller class can stand in for a name.
// An unknown name gives no view, and the caller decides what that means. Main thread only.

#include "platform/TavFactoriesByName.h"

#include <QRect>
#include <QString>
#include <QWidget>

#include <functional>
#include <type_traits>

class TLViewRegistry {
public:
    // A new view of the class with the frame (in the parent's coordinates), owned by the parent.
    using Factory = std::function<QWidget*(const QRect& frame, QWidget* parent)>;

    // Answers true so that files can register while they are loaded.
    static bool registerClassName(const QString& className, Factory factory);
    // The factory of a view class: built with the frame when its constructor takes (frame, parent),
    // else built with the parent and then given the frame.
    template <class View>
    static bool registerClass(const QString& className)
    {
        return registerClassName(className, [](const QRect& frame, QWidget* parent) -> QWidget* {
            if constexpr (std::is_constructible_v<View, const QRect&, QWidget*>) {
                return new View(frame, parent);
            } else {
                auto* view = new View(parent);
                view->setGeometry(frame);
                return view;
            }
        });
    }
    // Null for an unknown name.
    static QWidget* createWithClassNameFrame(const QString& className, const QRect& frame, QWidget* parent);
    // The view of a name that must exist, as the class the caller needs: a program built without it,
    // or with another class under its name, is broken, so either throws std::logic_error.
    template <class View>
    static View* createRequiredWithClassNameFrame(const QString& className, const QRect& frame, QWidget* parent)
    {
        QWidget* view = createWithClassNameFrame(className, frame, parent);
        if (auto* typed = dynamic_cast<View*>(view)) return typed;
        failRequired(className, view);
    }

private:
    // Deletes the view of the wrong class and throws.
    [[noreturn]] static void failRequired(const QString& className, QWidget* view);
    static TavFactoriesByName<Factory>& registry();
};
