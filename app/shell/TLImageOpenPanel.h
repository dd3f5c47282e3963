#pragma once
// The open panel's filter of every picture type the application reads.

#include <QString>

namespace image_open_panel {
QString imageFilesNameFilter();
}  // namespace image_open_panel
