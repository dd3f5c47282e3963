#pragma once
// The report hook for non-fatal failures (directory creation and the like): a warning on the
// "tavlora.errors" logging category. Callers never depend on it doing anything more.

#include <QVariantMap>

void TLRecordError(int code, const QVariantMap& userInfo);
