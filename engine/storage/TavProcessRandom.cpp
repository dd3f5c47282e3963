/*
 * Guards one Mersenne Twister with one mutex, so draws and reseeding from different threads take
 * turns on a single sequence.
 */
#include "engine/storage/TavProcessRandom.h"

#include <mutex>
#include <random>

namespace {

struct ProcessGenerator {
    std::mutex mutex;
    std::mt19937 generator{std::random_device{}()};
};

ProcessGenerator& processGenerator()
{
    static ProcessGenerator generator;
    return generator;
}

}  // namespace

long TavProcessRandom::random()
{
    ProcessGenerator& process = processGenerator();
    std::lock_guard lock(process.mutex);
    // The shift drops the lowest of 32 bits, so the result also fits a 32-bit signed long.
    return static_cast<long>(process.generator() >> 1);
}

float TavProcessRandom::randomFraction()
{
    return static_cast<float>(random() % 1000000) / 1000000.0f;
}

void TavProcessRandom::seed(uint32_t seed)
{
    ProcessGenerator& process = processGenerator();
    std::lock_guard lock(process.mutex);
    process.generator.seed(seed);
}
