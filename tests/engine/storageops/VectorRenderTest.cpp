/*
 * Draws rectangles, polygons, ellipses and painter views into small storages and checks the
 * resulting bytes, bounds and exceptions. The fixture's render() configures and runs one
 * operation, while the Jar it holds owns the outputs until the test ends. Results are read back
 * with bytesOf() or through the storage's content bounds. The view test drives its operation
 * directly, because the drawing is passed as a function and not as a parameter.
 */
#include "StorageOpsSupport.h"

#include "engine/gpu/TavRenderEllipseCGOperation.h"
#include "engine/gpu/TavRenderOSViewOperation.h"
#include "engine/gpu/TavRenderPolygonCGOperation.h"
#include "engine/gpu/TavRenderRectangleCGOperation.h"
#include "platform/TavException.h"
#include "util/TavValueAdditions.h"

#include <QPainter>
#include <QTransform>

using namespace storageops;

namespace {

class VectorRenderTest : public ::testing::Test {
protected:
    // Runs one T on the output; the map's keys are the operation's parameter names, and all of
    // them are set before process().
    template <class T>
    void render(const Storage& output, const QVariantMap& parameters)
    {
        const auto operation = TavOperation2::createOperation<T>();
        for (auto it = parameters.begin(); it != parameters.end(); ++it) operation->setParameterForName(it.value(), it.key());
        operation->setOutputStorage(output);
        operation->process();
    }
    Jar jar;
};

QVariant rect(double x, double y, double w, double h) { return tavbezier::valueWithCGRect(TavRect(x, y, w, h)); }

QVariantList polygon(std::initializer_list<TavPoint> points)
{
    QVariantList list;
    for (const TavPoint& p : points) list << tavbezier::valueWithCGPoint(p);
    return list;
}

TEST_F(VectorRenderTest, RectangleFillsExactlyItsRowsAndColumns)
{
    // The background is 7 and not 0, so a pixel wrongly cleared outside the rectangle is noticed
    // as well.
    Storage s = jar.mono(100, 100, [](int, int) { return uint8_t(7); });
    render<TavRenderRectangleCGOperation>(s, {{"rect", rect(10, 20, 30, 40)}});
    const std::vector<uint8_t> bytes = bytesOf(*s);
    int wrong = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            wrong += bytes[size_t(y * 100 + x)] != (x >= 10 && x < 40 && y >= 20 && y < 60 ? 255 : 7);
    EXPECT_EQ(wrong, 0);
    // After the drawing the storage must no longer claim to be of one colour.
    EXPECT_FALSE(s->plainColor().has_value());
}

TEST_F(VectorRenderTest, RoundedCornersStayOutside)
{
    Storage s = jar.make(40, 40, 1);
    render<TavRenderRectangleCGOperation>(s, {{"rect", rect(0, 0, 40, 40)}, {"cornerRadius", 10}});
    const std::vector<uint8_t> bytes = bytesOf(*s);
    // The centre of pixel (0, 0) is about 13.4 away from the arc's centre (10, 10), beyond the
    // radius of 10, so it stays empty.
    EXPECT_EQ(bytes[0], 0);
    EXPECT_EQ(bytes[39 * 40 + 39], 0);
    EXPECT_EQ(bytes[20 * 40 + 20], 255);
    EXPECT_EQ(bytes[20 * 40 + 0], 255);
}

TEST_F(VectorRenderTest, ClearModePolygonsClearEachOther)
{
    Storage s = jar.rgba(20, 20, [](int, int) { return Pixel{255, 255, 255, 255}; });
    // The polygons overlap in columns 5 to 9. These must stay cleared and not flip back, so only
    // columns 15 to 19 keep their content.
    const QVariantList polygons = {polygon({{0, 0}, {10, 0}, {10, 20}, {0, 20}}), polygon({{5, 0}, {15, 0}, {15, 20}, {5, 20}})};
    render<TavRenderPolygonCGOperation>(s, {{"polygons", polygons}, {"CGBlendMode", 16}});
    EXPECT_EQ(s->contentBoundsWithMinAlpha(0), TavRect(15, 0, 5, 20));
}

TEST_F(VectorRenderTest, HardEdgedEllipseHasNoIntermediateValues)
{
    Storage soft = jar.make(50, 30, 1);
    // The fractional origin puts the outline between pixels, which gives the soft version partly
    // covered edge pixels.
    render<TavRenderEllipseCGOperation>(soft, {{"rect", rect(3.3, 2.7, 40, 25)}});
    Storage hard = jar.make(50, 30, 1);
    render<TavRenderEllipseCGOperation>(hard, {{"rect", rect(3.3, 2.7, 40, 25)}, {"hardEdges", true}});
    const auto intermediates = [](const std::vector<uint8_t>& bytes) {
        return std::count_if(bytes.begin(), bytes.end(), [](uint8_t v) { return v != 0 && v != 255; });
    };
    EXPECT_GT(intermediates(bytesOf(*soft)), 0);
    EXPECT_EQ(intermediates(bytesOf(*hard)), 0);
    // The span 3.3 to 43.3 touches 41 columns, but column 43 is covered by only 0.3 and stays off,
    // which leaves 40.
    EXPECT_EQ(hard->contentBoundsWithMinAlpha(0).integral().width(), 40);
}

TEST_F(VectorRenderTest, BaseAndUnsupportedOutputsThrow)
{
    Storage s = jar.make(4, 4, 1);
    const auto base = TavOperation2::createOperation<TavRenderCGOperation>();
    base->setOutputStorage(s);
    EXPECT_THROW(base->process(), TavUnimplemented);
    EXPECT_FALSE(s->isLocked());   // the drawing threw inside the lock
    const auto rectangle = TavOperation2::createOperation<TavRenderRectangleCGOperation>();
    // A storage of format 7 is refused as output, here with the default parameters.
    rectangle->setOutputStorage(jar.make(4, 4, 7));
    EXPECT_THROW(rectangle->process(), TavException);
}

TEST_F(VectorRenderTest, ViewLandsOnTheOutputsDocumentRect)
{
    Storage s = jar.make(512, 4, 5);
    // The output shows document columns 512 to 1023, so a drawing in document coordinates has to
    // be shifted left by 512.
    s->setRectInDocumentSpace(TavRect(512, 0, 512, 4));
    const auto operation = TavOperation2::createOperation<TavRenderOSViewOperation>();
    operation->setOutputStorage(s);
    // The view paints half-transparent red from x = 600 on.
    operation->renderOSView([](QPainter& painter) { painter.fillRect(QRectF(600, 0, 1000, 4), QColor(255, 0, 0, 128)); });
    // Document x = 600 lands on column 600 - 512 = 88, and the fill runs on to the right edge: 512
    // - 88 = 424 columns.
    EXPECT_EQ(s->contentBoundsWithMinAlpha(0), TavRect(88, 0, 424, 4));
    // Premultiplied bytes would have red 128 here; the storage must hold the full 255 beside alpha
    // 128.
    expectNear(rgbaAt(bytesOf(*s), 512, 100, 0), {255, 0, 0, 128}, "straight alpha");

    Storage empty = jar.rgba(2, 2, [](int, int) { return Pixel{0, 0, 0, 0}; });
    empty->markNotPlain();
    operation->setOutputStorage(empty);
    // With no view to paint, the transparent output has to stay empty. The operation is reused, so
    // this also covers a change of output.
    operation->renderOSViewWithTransform({}, QTransform());
    EXPECT_TRUE(empty->isEmpty());
}

}  // namespace
