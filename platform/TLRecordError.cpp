/*
 * Logs the code followed by its details as a single warning.
 */
#include "platform/TLRecordError.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcRecordedErrors, "tavlora.errors")

void TLRecordError(int code, const QVariantMap& userInfo)
{
    qCWarning(lcRecordedErrors).noquote() << code << userInfo;
}
