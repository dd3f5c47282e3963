/*
 * Builds the sampler by handing the storage to its base.
 */
#include "engine/storage/TavWriter.h"

TavWriter::TavWriter(const TavStorage2& storage) : TavSampler(storage) {}
