/*
 * Looks up view factories by class name in one shared table and turns a mismatch in a required
 * lookup into an exception.
 */
#include "ui/controls/TLViewRegistry.h"

#include <QWidget>

#include <stdexcept>

TavFactoriesByName<TLViewRegistry::Factory>& TLViewRegistry::registry()
{
    // Built on the first call, so registrations made while files load find a ready table whatever
    // their order.
    static TavFactoriesByName<Factory> factories;
    return factories;
}

bool TLViewRegistry::registerClassName(const QString& className, Factory factory)
{
    registry().insert(className, std::move(factory));
    return true;
}

QWidget* TLViewRegistry::createWithClassNameFrame(const QString& className, const QRect& frame, QWidget* parent)
{
    const Factory* factory = registry().find(className);
    return factory ? (*factory)(frame, parent) : nullptr;
}

void TLViewRegistry::failRequired(const QString& className, QWidget* view)
{
    const bool unknown = view == nullptr;
    delete view;
    throw std::logic_error((unknown ? "No view class registered as " : "Another view class registered as ") + className.toStdString());
}
