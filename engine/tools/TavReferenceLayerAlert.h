#pragma once
// The alert of the tools that sample the reference layers while none is marked as a reference.

#include "util/TavRequests.h"

inline void tavShowReferenceLayerAlert()
{
    TavShowAlert(QStringLiteral("Select Reference Layer"),
                 QStringLiteral("You choose 'Reference Layer' sample mode, so you have to set one or more layers as a Reference."));
}
