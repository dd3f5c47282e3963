#pragma once
// The gradients of gradient files as the gradient library takes them: solid gradients with colour
// and transparency stops (version 3 and version 5) and noise gradients (version 5), each with the
// dictionary the gradient items are made from (keys in interchange::gradient).

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <cstdint>
#include <optional>

class QVColorStop {
public:
    virtual ~QVColorStop() = default;
    virtual QVariantMap toDictionary() const;

    uint32_t offset = 0;
    uint32_t midPoint = 0;
    uint16_t colorModel = 0;
    // 0: the stop carries its own colour; else the foreground or background colour.
    uint64_t type = 0;
};

// Components 0 to 255.
class QVColorStopV3 : public QVColorStop {
public:
    QVariantMap toDictionary() const override;

    uint16_t wCoordinate = 0, xCoordinate = 0, yCoordinate = 0, zCoordinate = 0;
};

// Components as the descriptor holds them (numbers, the hue a unit value); an invalid QVariant is
// a component the colour does not have.
class QVColorStopV5 : public QVColorStop {
public:
    QVariantMap toDictionary() const override;

    bool isFromColorBook = false;
    QVariant wCoordinate, xCoordinate, yCoordinate, zCoordinate;
};

class QVTransparencyStop {
public:
    QVariantMap toDictionary() const;

    uint32_t offset = 0;
    uint32_t midPoint = 0;
    // Percent.
    uint16_t opacity = 0;
};

class QVGradient {
public:
    virtual ~QVGradient() = default;
    virtual QVariantMap toDictionary() const;
    virtual uint16_t version() const = 0;

    // Nothing when the file gives no readable name.
    std::optional<QString> name;
};

class QVGradientV3 : public QVGradient {
public:
    QVariantMap toDictionary() const override;
    uint16_t version() const override { return 3; }

    QList<QVColorStopV3> colorStops;
    QList<QVTransparencyStop> transparencyStops;
};

class QVGradientV5 : public QVGradient {
public:
    QVariantMap toDictionary() const override;
    uint16_t version() const override { return 5; }

    // 0 solid, 1 noise.
    uint64_t type = 0;
    uint64_t smoothness = 0;
};

class QVGradientV5Solid : public QVGradientV5 {
public:
    QVariantMap toDictionary() const override;

    QList<QVColorStopV5> colorStops;
    QList<QVTransparencyStop> transparencyStops;
};

class QVGradientV5Noise : public QVGradientV5 {
public:
    QVariantMap toDictionary() const override;

    bool shouldAddTransparency = false;
    bool isVectorColor = false;
    uint16_t colorModel = 0;
    uint64_t randomSeed = 0;
    // Only when the file gives them.
    std::optional<QVariantList> minimumValues;
    std::optional<QVariantList> maximumValues;
};
