// The liquify vector field's encoding and the dab operation's eight modes, read back from the GL
// pass.

#include "KernelTestSupport.h"

#include "engine/tools/TavElastifyPaintOperation.h"
#include "engine/tools/TavElastifyVectors.h"

#include <cmath>
#include <functional>

namespace {

using namespace kerneltest;
using TavElastifyVectors::Field;

// A field of width x height cells holding stored(x, y) in every cell.
Storage makeField(StorageJar& jar, int width, int height, const std::function<TavPoint(int, int)>& stored)
{
    // Cell (x, y) is held in texel rows 2y for its x component and 2y + 1 for its y component. The
    // values are encoded as given, so callers apply the storing multiplier themselves.
    return paintedStorage(jar, width, 2 * height, [&](int x, int row) {
        const TavPoint v = stored(x, row / 2);
        const auto texel = TavElastifyVectors::encode(row % 2 == 0 ? v.x : v.y);
        return Pixel{texel[0], texel[1], texel[2], texel[3]};
    });
}

Storage copyOf(StorageJar& jar, const Storage& field)
{
    // The dab reads the field while writing to it, so its input needs a storage of its own with
    // the same texels.
    const Bytes bytes(*field);
    return paintedStorage(jar, field->width(), field->height(), [&](int x, int y) { return bytes.at(x, y); });
}

struct Dab {
    TavPoint location;
    // A diameter in cells: the dab reaches size / 2 from its location.
    double size = 10;
    // Multiplies the fall-off, so this is the dab's full effect at its centre.
    double strength = 0.5;
    int mode = 3;
    // Enters the expected displacement of modes 1 and 6 only.
    TavPoint direction;
    // For mode 8: 0 averages along a row, 1 along a column.
    int smoothDirection = 0;
    bool resetOnly = false;
};

// Runs the dab on the field from a copy of it, drawing only the texel rect (the whole field
// without one).
void paint(StorageJar& jar, const Storage& field, int width, int height, double storingMultiplier, const Dab& dab,
           std::optional<TavRect> texels = std::nullopt)
{
    const Kernel op = kernelNamed("TavElastifyPaintOperation");
    op->setParameterForName(QVariant::fromValue(dab.location), "paintLocation");
    op->setParameterForName(QVariant::fromValue(dab.direction), "paintDirection");
    op->setParameterForName(dab.size, "paintSize");
    op->setParameterForName(dab.strength, "paintStrength");
    op->setParameterForName(dab.mode, "paintMode");
    op->setParameterForName(dab.smoothDirection, "smoothDirection");
    op->setParameterForName(storingMultiplier, "storingMultiplier");
    op->setParameterForName(4.0, "pixelsPerVector");
    op->setParameterForName(dab.resetOnly, "resetOnly");
    // Given in cells, while the rects below count texels and so are twice as high.
    op->setParameterForName(QVariant::fromValue(TavSize(width, height)), "vectorsSize");
    const TavRect whole(0, 0, field->width(), field->height());
    op->setInputStorage1(copyOf(jar, field));
    op->setOutputStorage(field);
    // Limits the drawing; texels outside this rect keep what the field held before.
    op->setInputRect(texels.value_or(whole));
    op->setOutputRect(whole);
    op->process();
    op->setInputStorage1(nullptr);
    op->setOutputStorage(nullptr);
}

// Reads the field back and answers cell (x, y)'s stored components.
class Readback {
public:
    // The field view points into the bytes just read, so m_bytes has to be declared before m_field
    // to be filled first. A row is width × 4 bytes long.
    Readback(const Storage& field, int width, int height) : m_bytes(*field), m_field{m_bytes.all().data(), size_t(width) * 4, width, height} {}
    // Answers stored values, so tests divide by the storing multiplier to get cells.
    TavPoint at(int x, int y) const { return m_field.storedAt(x, y); }
    const std::vector<uint8_t>& bytes() const { return m_bytes.all(); }

private:
    Bytes m_bytes;
    Field m_field;
};

// Falls from 1 at the centre to 0 at the radius. At a quarter of the radius the cosine is 0 and
// the result is 0.5 to the power 0.7, about 0.62. Beyond the radius it would rise again, so
// callers ask only within it.
double falloff(double d, double radius) { return std::pow((std::cos(std::sqrt(d / radius) * 3.14159265) + 1) * 0.5, 0.7); }

}  // namespace

TEST(ElastifyVectors, TheEncodingRoundTripsAndHoldsItsRange)
{
    // The odd step makes the values land between round fractions. Four bytes over a range of 4 can
    // resolve 4 / 2³², about 9.3e-10, which the tolerance leaves room for.
    for (double v = -2; v < 2; v += 0.0123457) EXPECT_NEAR(TavElastifyVectors::decode(TavElastifyVectors::encode(v).data()), v, 2e-9) << v;
    // 2 itself would wrap round to -2; it is held to the largest value instead.
    EXPECT_NEAR(TavElastifyVectors::decode(TavElastifyVectors::encode(2.0).data()), 2, 1e-6);
    EXPECT_NEAR(TavElastifyVectors::decode(TavElastifyVectors::encode(-7.0).data()), -2, 1e-9);
    const uint8_t clear[4] = {0, 0, 0, 0};
    // Cleared texels mean -2, not zero, so an empty storage is not a field without displacement.
    EXPECT_EQ(TavElastifyVectors::decode(clear), -2);

    // Between cells the stored vectors mix bilinearly; outside the centres they are held.
    const std::vector<uint8_t> texels = [] {
        std::vector<uint8_t> bytes;
        for (int row = 0; row < 4; ++row)
            for (int x = 0; x < 2; ++x) {
                // The x components are 0 and 0.25 in the upper row of cells, 0.5 and 0.75 in the
                // lower; every y component is -0.5.
                const auto t = TavElastifyVectors::encode(row % 2 ? -0.5 : 0.25 * x + 0.5 * (row / 2));
                bytes.insert(bytes.end(), t.begin(), t.end());
            }
        return bytes;
    }();
    const Field field{texels.data(), 8, 2, 2};
    // Cell centres lie at 0.5 and 1.5, so (1, 1) is equally far from all four and gives their
    // mean, 0.375.
    EXPECT_NEAR(field.storedAtPosition(1, 1).x, 0.375, 1e-9);
    // A quarter of the way between the columns adds 0.0625, and height 1.5 is exactly the lower
    // row's centre, which gives 0.5.
    EXPECT_NEAR(field.storedAtPosition(0.75, 1.5).x, 0.0625 + 0.5, 1e-9);
    // Held to the lower left cell, whose x component is 0.5.
    EXPECT_NEAR(field.storedAtPosition(-3, 9).x, 0.5, 1e-9);
    EXPECT_NEAR(field.storedAtPosition(1, 1).y, -0.5, 1e-9);
}

TEST(ElastifyPaint, ResetWritesTheEncodingOfZeroEverywhere)
{
    StorageJar jar;
    const Storage field = makeField(jar, 30, 20, [](int x, int y) { return TavPoint(0.01 * x, -0.02 * y); });
    paint(jar, field, 30, 20, 1.0 / 30, Dab{.resetOnly = true});
    const auto zero = TavElastifyVectors::encode(0);
    const Readback out(field, 30, 20);
    // Compares bytes, so both components of every cell must match the encoding exactly and not
    // just decode to nearly zero.
    for (size_t i = 0; i < out.bytes().size(); i += 4) ASSERT_TRUE(std::equal(zero.begin(), zero.end(), out.bytes().begin() + long(i))) << i / 4;
    EXPECT_NEAR(out.at(7, 7).x, 0, 1e-9);
}

TEST(ElastifyPaint, ShrinkOnAZeroFieldStoresItsDisplacementInsideTheRadiusOnly)
{
    StorageJar jar;
    const int w = 100, h = 60;
    const double sm = 1.0 / w;
    const Storage field = makeField(jar, w, h, [](int, int) { return TavPoint(); });
    const std::vector<uint8_t> before = Bytes(*field).all();
    const Dab dab{.location = {40.3, 25.7}, .size = 16, .strength = 0.8, .mode = 3};
    // The dab's square of texels: columns 32-48, rows of cells 17-33.
    paint(jar, field, w, h, sm, dab, TavRect(32, 34, 17, 34));
    const Readback out(field, w, h);
    int inside = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Offsets run from the dab's location to the cell's centre, hence the half added to
            // the index.
            const TavPoint v(x + 0.5 - dab.location.x, y + 0.5 - dab.location.y);
            const double d = std::hypot(v.x, v.y);
            if (d > dab.size / 2) {
                // Outside the radius both texels of the cell must keep their bytes, including the
                // cells in the corners of the drawn square.
                for (int row : {2 * y, 2 * y + 1})
                    ASSERT_EQ(std::memcmp(&out.bytes()[size_t(row * w + x) * 4], &before[size_t(row * w + x) * 4], 4), 0) << x << "," << y;
                continue;
            }
            ++inside;
            const double k = falloff(d, dab.size / 2) * dab.strength;
            // With nothing stored before, the result is the dab's displacement alone. It points
            // away from the centre: cell (44, 25) is 4.2 cells to the right of it and gets about
            // +0.5 cells along x.
            EXPECT_NEAR(out.at(x, y).x, 0.5 * k * v.x * sm, 1e-6) << x << "," << y;
            EXPECT_NEAR(out.at(x, y).y, 0.5 * k * v.y * sm, 1e-6) << x << "," << y;
        }
    // A circle of radius 8 covers about 201 cells, so a lower count would mean the comparison
    // above hardly ran.
    EXPECT_GT(inside, 150);
}

TEST(ElastifyPaint, DisplacingModesAddTheirDisplacementToTheFieldReadThere)
{
    StorageJar jar;
    const int w = 100, h = 60;
    const double sm = 1.0 / w;
    // A uniform field: the displaced read returns it wherever it lands.
    const TavPoint uniform(1.5, -2.5);
    const TavPoint direction(3, 1);
    struct Case {
        int mode;
        std::function<TavPoint(double k, TavPoint v)> displacement;
    };
    // Mode 2 pulls towards the centre, 4 and 5 turn around it in opposite senses, and 6 goes at
    // right angles to the direction that mode 1 runs against.
    const Case cases[] = {
        {1, [&](double k, TavPoint) { return TavPoint(-4 * k * direction.x, -4 * k * direction.y); }},
        {2, [](double k, TavPoint v) { return TavPoint(-0.5 * k * v.x, -0.5 * k * v.y); }},
        {4, [](double k, TavPoint v) { return TavPoint(0.5 * k * v.y, -0.5 * k * v.x); }},
        {5, [](double k, TavPoint v) { return TavPoint(-0.5 * k * v.y, 0.5 * k * v.x); }},
        {6, [&](double k, TavPoint) { return TavPoint(-5 * k * direction.y, 5 * k * direction.x); }},
    };
    for (const Case& c : cases) {
        const Storage field = makeField(jar, w, h, [&](int, int) { return TavPoint(uniform.x * sm, uniform.y * sm); });
        const Dab dab{.location = {50, 30}, .size = 12, .strength = 0.3, .mode = c.mode, .direction = direction};
        paint(jar, field, w, h, sm, dab);
        const Readback out(field, w, h);
        // All four cells lie within the radius of 6, on different sides of the centre, so a
        // swapped or negated component shows.
        for (const auto& [x, y] : {std::pair{52, 31}, {47, 27}, {50, 30}, {45, 32}}) {
            const TavPoint v(x + 0.5 - 50, y + 0.5 - 30);
            const TavPoint d = c.displacement(falloff(std::hypot(v.x, v.y), 6) * 0.3, v);
            // In mode 1 at cell (50, 30), k is about 0.242 and the displacement along x is -4 ×
            // 0.242 × 3 = -2.91, so the field there goes from 1.5 to about -1.41 cells.
            EXPECT_NEAR(out.at(x, y).x / sm, uniform.x + d.x, 2e-4) << "mode " << c.mode << " at " << x << "," << y;
            EXPECT_NEAR(out.at(x, y).y / sm, uniform.y + d.y, 2e-4) << "mode " << c.mode << " at " << x << "," << y;
        }
        EXPECT_NEAR(out.at(57, 30).x / sm, uniform.x, 1e-6) << "outside the radius, mode " << c.mode;
    }
}

TEST(ElastifyPaint, RemoveScalesTheFieldTowardsZeroAndBeyond)
{
    StorageJar jar;
    const double sm = 1.0 / 100;
    // At the centre the factor is 1 - 4 × strength: 0.25 clears the vector and 0.4 turns it round
    // to -0.6 of its length.
    for (const auto& [strength, factor] : {std::pair{0.25, 0.0}, {0.4, -0.6}}) {
        const Storage field = makeField(jar, 100, 60, [&](int, int) { return TavPoint(12 * sm, -7 * sm); });
        // The location is the centre of cell (50, 30), where the fall-off is 1 and the strength
        // acts in full.
        paint(jar, field, 100, 60, sm, Dab{.location = {50.5, 30.5}, .size = 8, .strength = strength, .mode = 7});
        const Readback out(field, 100, 60);
        // Within the shader's single precision of its fall-off curve, in cells.
        EXPECT_NEAR(out.at(50, 30).x / sm, 12 * factor, 1e-3) << strength;
        EXPECT_NEAR(out.at(50, 30).y / sm, -7 * factor, 1e-3) << strength;
    }
}

TEST(ElastifyPaint, SmoothAveragesOverARadiusThatFollowsTheGrid)
{
    StorageJar jar;
    struct Case {
        const char* name;
        int width, height, centre, radius;
        int direction;
    };
    // The radius belongs to the grid and not to the dab, whose size is 1 in every case. The column
    // case runs along the 60 cells and still expects the radius of the 100 x 60 row case.
    const Case cases[] = {
        {"100 x 60 along a row", 100, 60, 50, 2, 0},
        {"100 x 60 along a column", 100, 60, 30, 2, 1},
        {"30 x 20 (the floor)", 30, 20, 10, 1, 0},
        {"2000 x 1000 (the cap)", 2000, 1000, 500, 30, 0},
        {"at the field's left edge", 100, 60, 0, 2, 0},
    };
    for (const Case& c : cases) {
        const double sm = 1.0 / std::max(c.width, c.height);
        const double a = 0.9;
        // The cell at the radius from the centre holds a, and so does the one beyond it; the rest
        // is zero. A strength of 0.1 at the centre mixes all the way to the average.
        const Storage field = makeField(jar, c.width, c.height, [&](int x, int y) {
            const int along = c.direction == 0 ? x : y, across = c.direction == 0 ? y : x;
            // Two marked cells pin the radius down: one too small averages only zeros, one too
            // large takes in both.
            const bool marked = across == 5 && (along == c.centre + c.radius || along == c.centre + c.radius + 1);
            return marked ? TavPoint(a * sm, 0) : TavPoint();
        });
        const TavPoint centre = c.direction == 0 ? TavPoint(c.centre + 0.5, 5.5) : TavPoint(5.5, c.centre + 0.5);
        // With a size of 1 the dab reaches half a cell, so only the centre cell is changed.
        paint(jar, field, c.width, c.height, sm, Dab{.location = centre, .size = 1, .strength = 0.1, .mode = 8, .smoothDirection = c.direction});
        // Cells beyond the field's edge are left out of the count as well as the sum. At the left
        // edge cells 0 to 2 count, giving 0.9 / 3 = 0.3, where an inner cell with the same radius
        // gets 0.9 / 5 = 0.18.
        const int counted = c.centre < c.radius ? c.centre + c.radius + 1 : 2 * c.radius + 1;
        const Readback out(field, c.width, c.height);
        const TavPoint result = c.direction == 0 ? out.at(c.centre, 5) : out.at(5, c.centre);
        EXPECT_NEAR(result.x / sm, a / counted, 1e-4) << c.name;
    }
}

TEST(ElastifyPaint, ASquareLimitedDabWritesWhatAWholeFieldPassWrites)
{
    StorageJar jar;
    const int w = 64, h = 64;
    const double sm = 1.0 / 64;
    // A field that varies in both directions, so the displaced read of mode 4 depends on where it
    // lands, including cells outside the drawn square.
    const auto stored = [&](int x, int y) { return TavPoint(std::sin(x * 0.3) * 3 * sm, std::cos(y * 0.2) * 2 * sm); };
    const Dab dab{.location = {20.2, 30.9}, .size = 9, .strength = 0.7, .mode = 4};
    const Storage whole = makeField(jar, w, h, stored);
    const Storage square = makeField(jar, w, h, stored);
    paint(jar, whole, w, h, sm, dab);
    // Columns 15 to 25 and cell rows 26 to 36 hold the whole circle, which spans 15.7 to 24.7 and
    // 26.4 to 35.4.
    paint(jar, square, w, h, sm, dab, TavRect(15, 2 * 26, 11, 2 * 11));
    EXPECT_EQ(Bytes(*whole).all(), Bytes(*square).all());
}
