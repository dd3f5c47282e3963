#pragma once
// Sizes of exported files as the export dialogs show them: decimal units ("1.2 MB", "345.7 kB",
// "999 bytes"), one decimal, in the user's language.

#include <QString>

namespace byte_count {
QString fileSizeText(quint64 bytes);
}  // namespace byte_count
