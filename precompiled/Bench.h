// The benchmarks' common headers on top of the engine's (see Common.h).
#pragma once

#include "Common.h"

#include <benchmark/benchmark.h>
