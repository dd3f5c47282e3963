/*
 * The maker lives in a function-local static, so it can be installed even while another file's
 * globals are still being initialised.
 */
#include "engine/canvasview/TLCanvasDockLabels.h"

namespace {

TLCanvasDockLabels::Maker& installedMaker()
{
    static TLCanvasDockLabels::Maker maker;
    return maker;
}

}  // namespace

void TLCanvasDockLabels::installMaker(Maker maker) { installedMaker() = std::move(maker); }

std::unique_ptr<TLCanvasDockLabels> TLCanvasDockLabels::makeInBar(QWidget* bar)
{
    const Maker& maker = installedMaker();
    return maker ? maker(bar) : nullptr;
}
