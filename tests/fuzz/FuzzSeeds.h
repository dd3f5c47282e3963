#pragma once
// What several targets' seeds are written from.

#include <memory>

class TavImage3;

namespace fuzz {

// A small picture of two layers, one of them half transparent.
std::shared_ptr<TavImage3> seedPicture();

}  // namespace fuzz
