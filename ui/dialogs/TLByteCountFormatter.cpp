/*
 * Formats through the default QLocale, so separators and unit names follow it.
 */
#include "ui/dialogs/TLByteCountFormatter.h"

#include <QLocale>

QString byte_count::fileSizeText(quint64 bytes) { return QLocale().formattedDataSize(qint64(bytes), 1, QLocale::DataSizeSIFormat); }
