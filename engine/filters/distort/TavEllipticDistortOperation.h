#pragma once
// What the twirl, pinch and circle waves share: an elliptic area around "<prefix>Center" (document
// pixels) whose half-axes are the reference box "<prefix>Width" × "<prefix>Height" times "scale"
// / 2, or, without "proportional", both the smaller of the two. Inside the area a pixel at
// document location p shows the input at the location the member's mapping gives; outside it
// keeps its own pixel. The GPU pass reads bilinearly ("interpolation") or the nearest pixel, the
// input beyond its texture counting as transparent; the graph pads the gathered source by
// "edgeMode". Positions are document positions at every level.
//
// The source rect of a tile maps every integer point of the tile's border and caches the
// parameters it read; undistorted() and the twirl's CPU pass read that cache, in double precision.

#include "engine/gpu/TavOperation2.h"
#include "engine/kernels/TavFilterParameter.h"

#include <initializer_list>

class TavEllipticDistortOperation : public TavOperation2 {
public:
    // The rows the three filters share, after each member's strength rows.
    static constexpr TavFilterParameter kProportional =
        filterparameter::number("proportional", "proportional", 0, 1, 1, TavFilterValue::Boolean);
    static constexpr TavFilterParameter kInterpolation =
        filterparameter::number("interpolation", "Interpolation", 0, 1, 1, TavFilterValue::Boolean);
    static constexpr TavFilterParameter kScale = filterparameter::percent("scale", "Scale", 0.1f, 2, 1, TavFilterValue::Float);
    // The area's parameters the filter sends: "<prefix>Center", "<prefix>Width", "<prefix>Height".
    enum class AreaPart { Center, Width, Height };
    static QString areaParameterName(QLatin1StringView prefix, AreaPart part);

    // The parameters as the last source rect read them.
    struct Cache {
        TavPoint center;
        bool proportional = true;
        // The angle (twirl, circle waves) or amount (pinch, doubled when negative).
        double strength = 0;
        // The circle waves' count; 0 for the others.
        double count = 0;
        // The half-axes of the area; a zero half-axis is kept as 0.0001.
        TavPoint halfAxes;
    };

    bool needsOutputStorageDetails() const override { return true; }
    int edgeMode() const override;
    // The bounds of the mapped border points of the rect, rounded out, grown by 2 and united with
    // the rect; rewrites the cache. The level is ignored: positions are document positions.
    TavRect sourceRectFromRectInLevel(const TavRect& rect, int level) const override;
    TavRect processingRectFromRectInLevel(const TavRect& rect, int level) const override;

    // The source location that the document location p shows, from the cache.
    TavPoint undistorted(TavPoint p) const;
    const Cache& cache() const { return m_cache; }

protected:
    // prefix names the centre, width and height parameters (and the width and height uniforms);
    // strengthName the strength parameter, doubled when negative where doublesNegativeStrength.
    TavEllipticDistortOperation(const char* prefix, const char* strengthName, bool doublesNegativeStrength);
    // The texture uniforms, "center", the member's own (strength first), then "proportional",
    // "interpolation", "scale", width and height; the program of the member's shader followed by
    // the shared main.
    void initWithUniformsAndShader(std::initializer_list<const char*> ownUniforms, const char* shaderFile);
    void setUniforms() override;
    // The mapping of a normalised offset n with r = |n|: the offset it reads; false outside the
    // area, where the pixel keeps its place.
    virtual bool mapNormalised(TavPoint n, double r, TavPoint& mapped) const = 0;
    // Reads the member's own cached values beyond the strength; nothing by default.
    virtual void cacheOwnParameters(Cache& /*cache*/) const {}

    // n turned by a about the origin, as the twirl and the circle waves turn their offsets.
    static TavPoint turned(TavPoint n, double a);

    QString areaParameterName(AreaPart part) const { return areaParameterName(m_prefix, part); }
    bool interpolation() const;
    float scale() const;
    // The reference box, truncated to whole pixels.
    int boxWidth() const;
    int boxHeight() const;

    static constexpr double kZeroHalfAxis = 0.0001;

private:
    QLatin1StringView m_prefix;
    QString m_strengthName;
    bool m_doublesNegativeStrength;
    // The uniforms set from float parameters of the same names.
    QStringList m_floatUniforms;
    mutable Cache m_cache;
};
