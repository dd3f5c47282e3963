#pragma once
// The shared base of the brush dab passes: the shader texts they are built from, with the dab
// libraries (blend tables, pattern, dual-brush texture) put in, and their lack of a CPU path.
//
// The passes exist only as GPU programs. The engine always runs with a GL context, so the CPU
// entry is never taken; if it is, the pass logs it and throws, and the caller sees the failure
// instead of a tile that silently kept its old pixels.

#include "engine/gpu/TavOperation2.h"

class TavDabOperation : public TavOperation2 {
public:
    // The named shader file with "_DAB_TABLES_FUNCTIONS_", "_DAB_PATTERN_FUNCTIONS_" and
    // "_DAB_AUX_FUNCTIONS_" replaced by their libraries. The pattern library declares the tile
    // uniforms the dual-brush library uses, so a shader with the latter has the former first.
    static QString fragmentShader(const char* fileName);

    void processCPU() override;

protected:
    TavDabOperation() = default;
    // Sends the named parameter as an int or float uniform of the same name, 0 when absent.
    void setIntUniformFromParameter(const QString& name);
    void setFloatUniformFromParameter(const QString& name);
};
