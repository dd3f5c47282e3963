// Colours from the swatch dictionaries of colour swatch and swatch exchange file readers. The
// values come from files: a value of the wrong kind reads as 0, never as a number it is not.

#include "engine/values/TavColorPresetItem.h"
#include "engine/values/TavValueNumbers.h"
#include "engine/formats/TavInterchangeDictionaries.h"

#include <cmath>

namespace {
constexpr int kRGBModel = 0;
constexpr int kHSBModel = 1;
constexpr int kCMYKModel = 2;
constexpr int kLabModel = 7;
// Whole numbers beyond this are no colour value; bounding them keeps conversions defined.
constexpr double kLargestWhole = 1e15;

// A number of the swatch; a missing value or one of another kind reads 0.
double numberOf(const QVariantMap& swatch, const QString& key)
{
    const QVariant value = swatch.value(key);
    if (!valuenumbers::isNumber(value)) return 0;
    const double number = value.toDouble();
    return std::isfinite(number) ? number : 0;
}

// The same read as a whole number (toward zero).
qint64 wholeOf(const QVariantMap& swatch, const QString& key)
{
    return qint64(std::trunc(std::clamp(numberOf(swatch, key), -kLargestWhole, kLargestWhole)));
}

// A whole number's low 16 bits as a signed number.
double signed16Of(const QVariantMap& swatch, const QString& key)
{
    return double(int16_t(uint16_t(quint64(wholeOf(swatch, key)) & 0xffff)));
}

// The model number: a number, or a text that reads as one (a four-letter model name reads 0).
int colorModelOf(const QVariantMap& swatch)
{
    const QVariant value = swatch.value(interchange::kColorModel);
    if (value.typeId() == QMetaType::QString) return value.toString().trimmed().toInt();
    return int(std::clamp<qint64>(wholeOf(swatch, interchange::kColorModel), -1, 1000));
}

// A value shown rounded, halves away from zero.
QString wholeText(double value) { return QString::number(qint64(std::round(std::clamp(value, -kLargestWhole, kLargestWhole)))); }
}  // namespace

std::shared_ptr<TavColorPresetItem> TavColorPresetItem::createWithDictACOorASE(const QVariantMap& swatch)
{
    const QString valueType = swatch.value(interchange::kValueType).toString();
    const int model = colorModelOf(swatch);
    const QVariant wValue = swatch.value(interchange::kW);
    const bool wIsAngle = wValue.typeId() == QMetaType::QVariantMap;
    double hue = 0;
    if (wIsAngle) {
        const QVariantMap angle = wValue.toMap();
        if (angle.value(interchange::kUnitType).toInt() == 0) hue = numberOf(angle, interchange::kValue) / 360;
    }
    const bool acceptsAngle = valueType == interchange::kValueTypeInt8 || valueType == interchange::kValueTypePercent;

    // W, X, Y, Z of every model but Lab, and L*, a*, b* of Lab.
    double w = numberOf(swatch, interchange::kW), x = numberOf(swatch, interchange::kX);
    double y = numberOf(swatch, interchange::kY), z = numberOf(swatch, interchange::kZ);
    const auto scaledWholes = [&](double divisor) {
        w = wIsAngle && acceptsAngle ? hue : double(wholeOf(swatch, interchange::kW)) / divisor;
        x = double(wholeOf(swatch, interchange::kX)) / divisor;
        y = double(wholeOf(swatch, interchange::kY)) / divisor;
        z = double(wholeOf(swatch, interchange::kZ)) / divisor;
    };
    if (valueType == interchange::kValueTypeInt16) {
        if (model == kLabModel) {
            w = signed16Of(swatch, interchange::kW) / 100;
            x = signed16Of(swatch, interchange::kX) / 100;
            y = signed16Of(swatch, interchange::kY) / 100;
        } else {
            scaledWholes(65535);
        }
    } else if (valueType == interchange::kValueTypeInt8) {
        if (model == kLabModel) {
            w = w / 255 * 100;
            x -= 128;
            y -= 128;
        } else {
            scaledWholes(255);
        }
    } else if (valueType == interchange::kValueTypePercent) {
        scaledWholes(100);
    }

    std::shared_ptr<TavColorPresetItem> item;
    QString name;
    switch (model) {
    case kRGBModel:
        item = createWithRedGreenBlue(w, x, y);
        name = QStringLiteral("r=%1 g=%2 b=%3").arg(wholeText(w * 255), wholeText(x * 255), wholeText(y * 255));
        break;
    case kHSBModel:
        item = createWithHueSaturationValue(w, x, y);
        name = QStringLiteral("h=%1 s=%2 v=%3").arg(wholeText(w * 255), wholeText(x * 255), wholeText(y * 255));
        break;
    case kCMYKModel: {
        // A file value 0 means full ink.
        const double c = 1 - w, m = 1 - x, ye = 1 - y, k = 1 - z;
        item = createWithCyanMagentaYellowBlack(c, m, ye, k);
        name = QStringLiteral("c=%1 m=%2 y=%3 k=%4").arg(wholeText(c * 255), wholeText(m * 255), wholeText(ye * 255), wholeText(k * 255));
        break;
    }
    case kLabModel:
        item = createWithLightnessComponentAComponentB(w, x, y);
        name = QStringLiteral("l=%1 a=%2 b=%3").arg(wholeText(w * 255), wholeText(x * 255), wholeText(y * 255));
        break;
    default:
        return nullptr;
    }
    const QVariant fileName = swatch.value(interchange::kName);
    item->setNameQuiet(fileName.typeId() == QMetaType::QString ? fixPhotoshopName(fileName.toString()) : name);
    return item;
}
