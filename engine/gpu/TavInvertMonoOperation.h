/*
 * A pass with one shader; the protected constructor leaves its creation to the befriended
 * TavOperation2.
 */
#pragma once
// Inverts a one-component input 1.

#include "engine/gpu/TavOperation2.h"

class TavInvertMonoOperation : public TavOperation2 {
public:
    int processingMode() const override;

protected:
    friend class TavOperation2;
    TavInvertMonoOperation() = default;
    void init() override;
};
