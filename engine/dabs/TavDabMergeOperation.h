#pragma once
// The shared form of the retouch merges: the layer tile (input 1) changed under a drawable's
// content (input 2) with strength "inputAlpha" (1 when absent) and the merge's own integer or
// boolean parameters, each sent as the uniform of its name (0 when absent).

#include "engine/dabs/TavDabOperation.h"

#include <QStringList>

class TavDabMergeOperation : public TavDabOperation {
protected:
    TavDabMergeOperation() = default;
    void init() override;
    void setUniforms() override;

    virtual const char* fragmentShaderFile() const = 0;
    virtual QStringList parameterNames() const = 0;
};
