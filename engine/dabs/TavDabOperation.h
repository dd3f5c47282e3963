#pragma once
// The shared base of the brush dab passes: the shader texts they are built from, with the dab
// libraries (blend tables, pattern, dual-brush texture) put in, and their lack of a CPU path.
//
// The passes exist only as GPU programs. The engine always runs with a GL context, so the CPU
// entry is never taken; if it is, the pass logs it and throws, and the caller sees the failure
// instead of a tile that silently kept its old pixels.

#include "engine/dabs/TavDabSwitches.h"
#include "engine/gpu/TavOperation2.h"

#include <QHash>

class TavDabOperation : public TavOperation2 {
public:
    // The named shader file with "_DAB_TABLES_FUNCTIONS_", "_DAB_PATTERN_FUNCTIONS_" and
    // "_DAB_AUX_FUNCTIONS_" replaced by their libraries. The pattern library declares the tile
    // uniforms the dual-brush library uses, so a shader with the latter has the former first.
    static QString fragmentShader(const char* fileName);

    void processCPU() override;
    void processGPU() override;

protected:
    TavDabOperation() = default;
    // Builds the pass's program from the named shader (with the two-input vertex shader), compiled
    // once per set of switches the dabs it draws fix (fixSwitches()) and chosen again per dab.
    void setSwitchedProgram(const char* fileName);
    // Fixes the switches the current parameters decide for every pixel of the dab. The base fixes
    // those of the tip library.
    virtual void fixSwitches(TavDabSwitches& switches) const;
    // Sends the named parameter as an int or float uniform of the same name, 0 when absent.
    void setIntUniformFromParameter(const QString& name);
    void setFloatUniformFromParameter(const QString& name);

private:
    void useProgramForSwitches(const TavDabSwitches& switches);

    const char* m_switchedShaderFile = nullptr;
    QHash<uint64_t, std::shared_ptr<TavGPUProgram>> m_switchedPrograms;
};
