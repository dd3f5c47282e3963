#include "engine/filters/TavPerlinFilter.h"

namespace {
const bool tavPerlinFilterRegistered = TavFilterable::registerFilterClass<TavPerlinFilter>(TavPerlinFilter::kClassName);
}

TavMerger::Ptr TavPerlinFilter::newEmpty() { return Ptr(new TavPerlinFilter); }
