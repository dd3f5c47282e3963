#include "ui/controls/TLViewRegistry.h"

#include <QWidget>

#include <stdexcept>

QHash<QString, TLViewRegistry::Factory>& TLViewRegistry::registry()
{
    static QHash<QString, Factory> factories;
    return factories;
}

bool TLViewRegistry::registerClassName(const QString& className, Factory factory)
{
    registry().insert(className, std::move(factory));
    return true;
}

QWidget* TLViewRegistry::createWithClassNameFrame(const QString& className, const QRect& frame, QWidget* parent)
{
    const auto found = registry().constFind(className);
    if (found == registry().cend() || !*found) return nullptr;
    return (*found)(frame, parent);
}

void TLViewRegistry::failRequired(const QString& className, QWidget* view)
{
    const bool unknown = view == nullptr;
    delete view;
    throw std::logic_error((unknown ? "No view class registered as " : "Another view class registered as ") + className.toStdString());
}
