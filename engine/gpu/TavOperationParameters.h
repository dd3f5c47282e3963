#pragma once
// Typed reads of an operation's named parameters, with the value an absent parameter stands for.

#include "platform/TavColor.h"
#include "platform/TavGeometry.h"

#include <QString>

#include <optional>

class TavOperation2;

class TavOperationParameters {
public:
    static float floatValue(const TavOperation2& operation, const QString& name, float absent);
    // Integers keep their integer value; an absent parameter reads 0.
    static int intValue(const TavOperation2& operation, const QString& name);
    // Absent reads false.
    static bool boolValue(const TavOperation2& operation, const QString& name);
    // A point (or a Qt point); absent, or any other value, reads the zero point.
    static TavPoint pointValue(const TavOperation2& operation, const QString& name);
    // A colour; absent, or any other value, reads opaque black.
    static TavColor colorValue(const TavOperation2& operation, const QString& name);
    // A size (or a Qt size); absent, or any other value, reads the zero size.
    static TavSize sizeValue(const TavOperation2& operation, const QString& name);
    // For the parameters whose absence means something other than their zero value.
    static bool contains(const TavOperation2& operation, const QString& name);
    // The opacity a pass uses under the automatic rule: the inputAlpha property when it is set
    // (0 or more), else the "inputAlpha" parameter, else none.
    static std::optional<float> automaticInputAlpha(const TavOperation2& operation);
    // Sends "inputAlpha" as the parameter's value, 1.0 when it is absent.
    static void setInputAlphaUniformOrOne(TavOperation2& operation);
};
