#pragma once
// Cuts the alpha of the content (input 1) by the alpha of a mask (input 2) at the "inputAlpha"
// strength; TavMaskSwappedOperation takes the content from input 2 and the mask from input 1.

#include "engine/gpu/TavOperation2.h"

class TavMaskOperation : public TavOperation2 {
public:
    bool hasCPURowsForFormats(int64_t inputFormat, int64_t outputFormat) const override;
    bool prepareCPURows() override;
    void processCPURow(const TavCPURowPass& pass, int y) const override;
    bool cpuRowsArePerPixel() const override { return true; }

protected:
    friend class TavOperation2;
    TavMaskOperation() = default;
    void init() override;
    void setUniforms() override;
    // The content is input 2 and the mask input 1.
    virtual bool swapsInputs() const { return false; }

private:
    float m_strength = 1.0f;
};
