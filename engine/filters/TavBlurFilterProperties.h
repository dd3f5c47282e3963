#pragma once
// The parameters the blur filters share: a radius in pixels and the edge mode. Their titles are
// set as given; the values pass straight to the kernels under the same keys.

#include <QString>

#include <memory>

class TavOperation2;
class TavProperties;
class TavProperty;

namespace blurproperty {

inline const QString kRadius = QStringLiteral("radius");
inline const QString kEdgeMode = QStringLiteral("edgeMode");
inline const QString kAmount = QStringLiteral("amount");

// A length under key from minimum to maximum pixels in steps of 1, stored and shown in px with
// the given decimals.
std::shared_ptr<TavProperty> addPixelLength(TavProperties& properties, const QString& key, const QString& title, float minimum,
                                            float maximum, float defaultValue, int decimals);
// "radius" as such a length.
std::shared_ptr<TavProperty> addRadius(TavProperties& properties, const QString& title, float minimum, float maximum, float defaultValue,
                                       int decimals);
// The radius of the gaussian-based, box, motion and zoom blurs: 0.1 to 500 px, default 20 unless
// given, one decimal, on the slider curve of blur radii.
std::shared_ptr<TavProperty> addCurvedRadius(TavProperties& properties, const QString& title, float defaultValue = 20);
// "amount" from minimum to maximum, default 1, shown in percent (100 % for 1).
void addPercentAmount(TavProperties& properties, float minimum, float maximum);
// "edgeMode" 1 to 4, default 2 (clamp) unless given, offered from the "Edge Modes" option list.
void addEdgeMode(TavProperties& properties, float defaultMode = 2);
// Writes "edgeMode" as an integer and "radius" as a float into the kernel's parameters.
void writeRadiusAndEdgeMode(const TavProperties& properties, TavOperation2& operation);

}  // namespace blurproperty
