/*
 * A pass without parameters of its own; the protected constructor leaves creation to
 * TavOperation2, a friend.
 */
#pragma once
// Clears the output to transparent.

#include "engine/gpu/TavOperation2.h"

class TavClearOperation : public TavOperation2 {
public:
    int processingMode() const override;

protected:
    friend class TavOperation2;
    TavClearOperation() = default;
    void init() override;
};
