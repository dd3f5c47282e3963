#pragma once
// One colour of a swatch file as the colour library takes it: a name and up to four components,
// and the dictionary the colour items are made from (see interchange:: for its keys).

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <cstdint>
#include <optional>

class QVColorSwatch {
public:
    virtual ~QVColorSwatch() = default;
    virtual QVariantMap toDictionary() const { return {}; }

    const QString& name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }
    // Components; an invalid QVariant is a component the file does not give.
    const QVariant& wCoordinate() const { return m_w; }
    const QVariant& xCoordinate() const { return m_x; }
    const QVariant& yCoordinate() const { return m_y; }
    const QVariant& zCoordinate() const { return m_z; }
    void setWCoordinate(const QVariant& value) { m_w = value; }
    void setXCoordinate(const QVariant& value) { m_x = value; }
    void setYCoordinate(const QVariant& value) { m_y = value; }
    void setZCoordinate(const QVariant& value) { m_z = value; }

protected:
    // The name (when there is one) and the components that the colour model uses: all four for
    // CMYK, the first three for RGB, HSB and Lab, the first as "z" for grey, none for any other.
    enum class Components { Four, Three, Grey, None };
    void addNameAndComponents(QVariantMap& dictionary, Components components) const;

private:
    QString m_name;
    QVariant m_w, m_x, m_y, m_z;
};

// A colour of a colour swatch file: components are unsigned 16-bit, the model its colour space number.
class QVACOColorSwatch : public QVColorSwatch {
public:
    QVariantMap toDictionary() const override;
    int64_t colorModel() const { return m_colorModel; }
    void setColorModel(int64_t model) { m_colorModel = model; }

private:
    int64_t m_colorModel = 0;
};

// A colour of a swatch exchange file: components are 32-bit floats, the model its four-letter text.
class QVASEColorSwatch : public QVColorSwatch {
public:
    QVariantMap toDictionary() const override;
    const QString& colorModel() const { return m_colorModel; }
    void setColorModel(const QString& model) { m_colorModel = model; }
    const QString& groupName() const { return m_groupName; }
    void setGroupName(const QString& name) { m_groupName = name; }
    int64_t colorType() const { return m_colorType; }
    void setColorType(int64_t type) { m_colorType = type; }

private:
    QString m_colorModel;
    QString m_groupName;
    int64_t m_colorType = 0;
};

namespace zip {
// The 10-byte colour record at the offset: the colour space, then four components; nothing when the
// record does not lie wholly inside the buffer.
std::optional<QVACOColorSwatch> colorSwatchAtOffset(const QByteArray& data, qsizetype offset);
}  // namespace zip
