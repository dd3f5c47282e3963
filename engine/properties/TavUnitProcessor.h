#pragma once
// The measurement units in which parameters are shown and typed, their abbreviations,
// and the conversion of lengths between them at a resolution (pixels per inch). Every property owns
// one; its type says whether the property is a plain number (0) or a document length (1).

#include <QString>
#include <QStringList>

#include <memory>

// Unit numbers.
enum : qint64 {
    TavUnitPixels = 0,
    TavUnitInches = 1,
    TavUnitCentimeters = 2,
    TavUnitMillimeters = 3,
    TavUnitPoints = 4,
    TavUnitPercent = 5,
    TavUnitNone = 6,
    TavUnitDegrees = 7,
};

class TavUnitProcessor {
public:
    // A processor of the unit type.
    static std::shared_ptr<TavUnitProcessor> createWithType(qint64 type);
    explicit TavUnitProcessor(qint64 type = 0) { commonInitWithType(type); }
    void commonInitWithType(qint64 type) { m_type = type; }

    qint64 type() const { return m_type; }
    void setType(qint64 type) { m_type = type; }

    // The constant ["px", "in", "cm", "mm", "pt"].
    static QStringList changeableUnits();
    // Units 0-4: their abbreviation in the string table "Presets"; 5 "%", 7 "°"; any other "".
    static QString abbreviationForUnit(qint64 unit);
    // The unit of a text of exactly two characters equal to an (untranslated) changeable
    // abbreviation; else -1.
    static qint64 unitForAbbreviation(const QString& abbreviation);
    // The unit number of a changeable abbreviation; -1 for any other text.
    static qint64 typeForAbbreviation(const QString& abbreviation);
    // The text ends with one of the changeable abbreviations ("12px", "12 px").
    static bool isAbbreviation(const QString& text);

    // Converts in double precision, with the single-precision
    // constants of the table (2.54f, 25.4f, 0.394f, 28.3f, 0.03936f, 2.835f, 0.035f). Pairs not in the table (a unit to itself, units
    // 5-7, unknown units) return the value unchanged, and so does a conversion to or from pixels
    // at a resolution that is not positive.
    static double convertValueFromUnitToUnitPixelPerInch(double value, qint64 fromUnit, qint64 toUnit, double pixelPerInch);

private:
    qint64 m_type = 0;
};
