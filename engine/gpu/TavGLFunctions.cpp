/*
 * Finds a call's counter by exact name, so kNames must keep the order of the Call enum.
 */
#include "engine/gpu/TavGLFunctions.h"

#include <cstring>
#include <stdexcept>
#include <string>

int TavGLFunctions::callCount(const char* glName) const
{
    for (int call = 0; call < CallKinds; ++call) {
        if (std::strcmp(kNames[call], glName) == 0) return m_counts[call];
    }
    throw std::invalid_argument(std::string("GL call not counted: ") + glName);
}
