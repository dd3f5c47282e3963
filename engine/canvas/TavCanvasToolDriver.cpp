/*
 * Holds the process's one tool driver, null until one is installed.
 */
#include "engine/canvas/TavCanvasToolDriver.h"

namespace {
std::shared_ptr<TavCanvasToolDriver>& installedDriver()
{
    static std::shared_ptr<TavCanvasToolDriver> driver;
    return driver;
}
}  // namespace

TavCanvasToolDriver* TavCanvasToolDriver::shared() { return installedDriver().get(); }

// Releases the slot's hold on the previous driver; shared()'s raw pointers keep nothing alive.
void TavCanvasToolDriver::install(std::shared_ptr<TavCanvasToolDriver> driver) { installedDriver() = std::move(driver); }
