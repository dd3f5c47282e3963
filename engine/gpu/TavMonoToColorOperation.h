#pragma once
// Turns a one-component 8-bit mask (input 1, format 1) into RGBA 8-bit pixels (output, format 5)
// of the colour "inputColor" with the mask as alpha, or copies the mask into a format 1 output.
// A CPU kernel: both storages must be locked in main memory by the caller. The rows are spread
// over the cores.

#include "engine/gpu/TavOperation2.h"

#include <cstddef>

class TavMonoToColorOperation : public TavOperation2 {
public:
    // Throws TavException ("Invalid storages") for missing or unlocked storages, formats other
    // than 1 in and 5 or 1 out, or an output smaller than the input; nothing is written then.
    void processCPU() override;
    // The rows y of the input with y mod cores = core.
    void processCoreCores(size_t core, size_t cores);

protected:
    friend class TavOperation2;
    TavMonoToColorOperation() = default;

private:
    void checkStorages() const;
};
