/*
 * Answers whether the application is active through one replaceable query that is shared by the
 * whole process and empty until one is installed.
 */
#include "ui/dock/TLAppControllerActivity.h"

#include <QApplication>

namespace {
std::function<bool()>& installedQuery()
{
    static std::function<bool()> query;
    return query;
}
}  // namespace

bool TLAppControllerActivity::isActive()
{
    const auto& query = installedQuery();
    return query ? query() : QApplication::activeWindow() != nullptr;
}

void TLAppControllerActivity::setIsActiveQuery(std::function<bool()> query)
{
    installedQuery() = std::move(query);
}
