#pragma once
// The stops of a gradient: a place on the gradient from 0 (start) to 1 (end) and a midpoint, the
// fraction of the way from the previous stop at which the value is half-way between the two. A
// colour stop holds a colour item (the very object it is given, so owners may share one); an
// opacity stop an opacity from 0 (transparent) to 1 (opaque).
//
// Values read from files are limited to 0..1 when read, so that a table built from them never
// leaves its channels' range. Main thread only.

#include <QString>
#include <QVariantMap>

#include <memory>

class TavColorPresetItem;

class TavGradientStop {
public:
    virtual ~TavGradientStop() = default;
    TavGradientStop(const TavGradientStop&) = delete;
    TavGradientStop& operator=(const TavGradientStop&) = delete;

    float position() const { return m_position; }
    void setPosition(float position) { m_position = position; }
    float midPoint() const { return m_midPoint; }
    void setMidPoint(float midPoint) { m_midPoint = midPoint; }

    // {"position", "midpoint"} and the kind's own value.
    virtual QVariantMap dictionaryValue() const;
    virtual QString description() const;
    virtual void cleanup() {}

    // Smaller position first; equal positions compare equal.
    static bool gradientStopPositionCompare(const std::shared_ptr<TavGradientStop>& a, const std::shared_ptr<TavGradientStop>& b)
    {
        return a->position() < b->position();
    }
    // A value from a file limited to 0..1; anything but a finite number reads as 0.
    static double unitValue(const QVariant& value);

protected:
    TavGradientStop(float position, float midPoint) : m_position(position), m_midPoint(midPoint) {}
    // Position and midpoint of a stop dictionary; a missing number reads as 0.
    explicit TavGradientStop(const QVariantMap& dictionary);

private:
    float m_position;
    float m_midPoint;
};

class TavGradientColorStop : public TavGradientStop {
public:
    static std::shared_ptr<TavGradientColorStop> createWithPositionMidPointColorItem(float position, float midPoint,
                                                                                      std::shared_ptr<TavColorPresetItem> colorItem);
    // The colour is read as a colour item dictionary; a missing one reads as black.
    static std::shared_ptr<TavGradientColorStop> createWithDictionary(const QVariantMap& dictionary);
    ~TavGradientColorStop() override;

    const std::shared_ptr<TavColorPresetItem>& colorItem() const { return m_colorItem; }
    void setColorItem(std::shared_ptr<TavColorPresetItem> colorItem) { m_colorItem = std::move(colorItem); }

    QVariantMap dictionaryValue() const override;
    QString description() const override;
    void cleanup() override;

private:
    TavGradientColorStop(float position, float midPoint, std::shared_ptr<TavColorPresetItem> colorItem);
    explicit TavGradientColorStop(const QVariantMap& dictionary);

    std::shared_ptr<TavColorPresetItem> m_colorItem;
};

class TavGradientOpacityStop : public TavGradientStop {
public:
    static std::shared_ptr<TavGradientOpacityStop> createWithPositionMidPointOpacity(float position, float midPoint, double opacity);
    // A missing opacity reads as 0 (transparent).
    static std::shared_ptr<TavGradientOpacityStop> createWithDictionary(const QVariantMap& dictionary);

    double opacity() const { return m_opacity; }
    void setOpacity(double opacity) { m_opacity = opacity; }

    QVariantMap dictionaryValue() const override;
    QString description() const override;

private:
    TavGradientOpacityStop(float position, float midPoint, double opacity) : TavGradientStop(position, midPoint), m_opacity(opacity) {}
    explicit TavGradientOpacityStop(const QVariantMap& dictionary);

    double m_opacity;
};
