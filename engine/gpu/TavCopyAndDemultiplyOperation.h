#pragma once
// Copies premultiplied input 1 with its colour divided by its alpha; fully transparent pixels become
// (0, 0, 0, 0).

#include "engine/gpu/TavOperation2.h"

class TavCopyAndDemultiplyOperation : public TavOperation2 {
public:
    int processingMode() const override;

protected:
    friend class TavOperation2;
    TavCopyAndDemultiplyOperation() = default;
    void init() override;
};
