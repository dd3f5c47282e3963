/*
 * Colours a mask on the CPU. processCPU() validates both storages once, then starts one
 * processCoreCores() call per core; these calls check nothing themselves and rely on that
 * validation. They share the storages without locking, which works because each writes its own set
 * of rows. The loops follow the mask's size, so output pixels beyond it keep their values.
 */
#include "engine/gpu/TavMonoToColorOperation.h"

#include "engine/gpu/TavOperationRegistry.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavStorageManager.h"
#include "platform/TavColor.h"
#include "platform/TavException.h"
#include "platform/TavParallel.h"

#include <algorithm>
#include <cstdint>

namespace {
const bool tavMonoToColorOperationRegistered =
    TavOperationRegistry::registerOperation<TavMonoToColorOperation>(QStringLiteral("TavMonoToColorOperation"));

// A colour component as a byte: times 255, truncated; out-of-range components are clamped.
uint8_t componentByte(double component)
{
    // Clamping comes before the cast, since converting an out-of-range double to uint8_t is
    // undefined. 0.5 gives 127.5, stored as 127.
    return uint8_t(std::clamp(component, 0.0, 1.0) * 255.0);
}
}  // namespace

void TavMonoToColorOperation::checkStorages() const
{
    const auto fail = [](const char* why) { throw TavException("Invalid storages", why); };
    const StorageRef& mask = inputStorage1();
    const StorageRef& output = outputStorage();
    // Tested first, as the checks below dereference both storages.
    if (!mask || !output) fail("mono to colour needs an input and an output");
    if (!mask->isLocked() || !mask->data8() || !output->isLocked() || !output->data8())
        fail("mono to colour needs both storages locked in main memory");
    if (mask->format() != 1 || (output->format() != 5 && output->format() != 1))
        fail("mono to colour reads format 1 and writes format 5 or 1");
    if (output->width() < mask->width() || output->height() < mask->height())
        fail("mono to colour needs an output at least as large as its input");
}

void TavMonoToColorOperation::processCPU()
{
    checkStorages();
    // At least one worker, or no row would be written.
    const size_t cores = size_t(std::max(1, TavStorageManager::sharedInstance().cpuCores()));
    TavParallel::apply(cores, [this, cores](size_t core) { processCoreCores(core, cores); });
}

void TavMonoToColorOperation::processCoreCores(size_t core, size_t cores)
{
    const TavStorage2& mask = *inputStorage1();
    const TavStorage2& output = *outputStorage();
    // An absent parameter, or one of another type, falls back to the clear colour.
    const QVariant parameter = parameters().value(QStringLiteral("inputColor"));
    const TavColor color =
        parameter.metaType() == QMetaType::fromType<TavColor>() ? parameter.value<TavColor>() : TavColor::clear();
    // The colour's own alpha is not used; the output's alpha comes from the mask alone.
    const uint8_t red = componentByte(color.red());
    const uint8_t green = componentByte(color.green());
    const uint8_t blue = componentByte(color.blue());

    const size_t width = size_t(mask.width());
    const size_t inStep = size_t(mask.bytesPerPixel());
    const size_t outStep = size_t(output.bytesPerPixel());
    const bool rgba = output.componentsPerPixel() == 4;
    // Interleaved rows: with 4 cores, core 1 takes rows 1, 5, 9 and so on. A core number beyond
    // the last row does nothing.
    for (size_t y = core; y < size_t(mask.height()); y += cores) {
        // Rows are located by each storage's own bytesPerRow, which may differ between the two.
        const uint8_t* in = mask.data8() + y * size_t(mask.bytesPerRow());
        uint8_t* out = output.data8() + y * size_t(output.bytesPerRow());
        if (rgba) {
            for (size_t x = 0; x < width; ++x) {
                uint8_t* pixel = out + x * outStep;
                pixel[0] = red;
                pixel[1] = green;
                pixel[2] = blue;
                pixel[3] = in[x * inStep];
            }
        } else {
            // A one-component output takes the mask values as they are, and the colour plays no
            // part.
            for (size_t x = 0; x < width; ++x) out[x * outStep] = in[x * inStep];
        }
    }
}
