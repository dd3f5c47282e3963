#include "engine/storage/TavCubicSampler.h"

#include "engine/storage/TavPremultipliedWindow.h"

TavCubicSampler::TavCubicSampler(const TavStorage2& storage, double b, double c) : TavSampler(storage), m_cubic(b, c) {}

uint32_t TavCubicSampler::sampleAt(double x, double y) const
{
    const Cell cx = cellOf(x - 0.5), cy = cellOf(y - 0.5);
    double pixels[4][16];
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) premultiply(getPixelAt(cx.index - 1 + i, cy.index - 1 + j), pixels[j] + 4 * i);
    const double* const rows[4] = {pixels[0], pixels[1], pixels[2], pixels[3]};
    return sampleOfNeighbourhood(rows, cx.fraction, cy.fraction);
}

uint32_t TavCubicSampler::sampleAtInWindow(double x, double y, const TavPremultipliedWindow& window) const
{
    const Cell cx = cellOf(x - 0.5), cy = cellOf(y - 0.5);
    if (!window.holdsSquare(cx.index - 1, cy.index - 1, 4)) return sampleAt(x, y);
    const double* const rows[4] = {window.pixel(cx.index - 1, cy.index - 1), window.pixel(cx.index - 1, cy.index),
                                   window.pixel(cx.index - 1, cy.index + 1), window.pixel(cx.index - 1, cy.index + 2)};
    return sampleOfNeighbourhood(rows, cx.fraction, cy.fraction);
}

namespace {

// Along each row with dx, then across the row results with dy; the four components of a step
// take the same arithmetic, so they go in vector lanes. Built for AVX2 as well, chosen at run
// time: the lanes hold the same IEEE operations either way, so every machine gets the same bits.
__attribute__((target_clones("avx2", "default"))) void cubicOfNeighbourhood(const TavCubicPolynomial& cubic,
                                                                           const double* const rows[4], double dx,
                                                                           double dy, double values[4])
{
    double across[4][4];
    for (int j = 0; j < 4; ++j) cubic.valuesAt(rows[j], rows[j] + 4, rows[j] + 8, rows[j] + 12, dx, across[j]);
    cubic.valuesAt(across[0], across[1], across[2], across[3], dy, values);
}

// The four components of window row y filtered along x with dx at every column, from the
// neighbours of each column's cell; the same steps as the first half of cubicOfNeighbourhood.
__attribute__((target_clones("avx2", "default"))) void filterRowAlongX(const TavCubicPolynomial& cubic,
                                                                      const double* const* neighbours,
                                                                      const double* fractions, int count, double* out)
{
    for (int j = 0; j < count; ++j) {
        const double* p = neighbours[j];
        cubic.valuesAt(p, p + 4, p + 8, p + 12, fractions[j], out + 4 * j);
    }
}

// Four filtered rows combined along y with dy at every column: the second half of
// cubicOfNeighbourhood.
__attribute__((target_clones("avx2", "default"))) void combineRowsAlongY(const TavCubicPolynomial& cubic,
                                                                        const double* const rows[4], double dy,
                                                                        int count, double* out)
{
    for (int j = 0; j < count; ++j) {
        const size_t at = 4 * size_t(j);
        cubic.valuesAt(rows[0] + at, rows[1] + at, rows[2] + at, rows[3] + at, dy, out + at);
    }
}

}  // namespace

uint32_t TavCubicSampler::sampleOfNeighbourhood(const double* const rows[4], double dx, double dy) const
{
    double values[4];
    cubicOfNeighbourhood(m_cubic, rows, dx, dy, values);
    return pixelOfValues(values);
}

uint32_t TavCubicSampler::pixelOfValues(const double values[4]) const
{
    const double a = values[3];
    if (!(a > 0.0)) return 0;
    uint32_t pixel = alphaByte(a) << 24;
    if (componentsPerPixel() != 4) return pixel;
    const double coverage = a / 255.0;
    for (int c = 0; c < 3; ++c) pixel |= colourByte(static_cast<float>(values[c] / coverage)) << (8 * c);
    return pixel;
}

TavCubicSampler::Grid::Grid(const TavCubicSampler& sampler, const TavPremultipliedWindow& window, const double* xs,
                            int columns, std::vector<double>& memory)
    : m_sampler(sampler), m_window(window), m_xs(xs), m_columns(columns), m_cells(size_t(columns)),
      m_windowHoldsColumns(true), m_filtered(size_t(window.rowCount()), 0)
{
    for (int j = 0; j < columns; ++j) {
        m_cells[size_t(j)] = cellOf(xs[j] - 0.5);
        m_windowHoldsColumns = m_windowHoldsColumns && window.holdsColumns(m_cells[size_t(j)].index - 1, 4);
    }
    // One filtered row per window row and a last one for the combined components.
    const size_t rowComponents = size_t(columns) * 4;
    if (memory.size() < rowComponents * (size_t(window.rowCount()) + 1))
        memory.resize(rowComponents * (size_t(window.rowCount()) + 1));
    m_rows = memory.data();
}

const double* TavCubicSampler::Grid::filteredRow(int y)
{
    const size_t index = size_t(y - m_window.firstRow());
    double* row = m_rows + index * size_t(m_columns) * 4;
    if (m_filtered[index]) return row;
    thread_local std::vector<const double*> neighbours;
    thread_local std::vector<double> fractions;
    neighbours.resize(size_t(m_columns));
    fractions.resize(size_t(m_columns));
    for (size_t j = 0; j < size_t(m_columns); ++j) {
        neighbours[j] = m_window.pixel(m_cells[j].index - 1, y);
        fractions[j] = m_cells[j].fraction;
    }
    filterRowAlongX(m_sampler.m_cubic, neighbours.data(), fractions.data(), m_columns, row);
    m_filtered[index] = 1;
    return row;
}

void TavCubicSampler::Grid::sampleRow(double y, uint32_t* out)
{
    const Cell cy = cellOf(y - 0.5);
    if (!m_windowHoldsColumns || !m_window.holdsRows(cy.index - 1, 4)) {
        for (int j = 0; j < m_columns; ++j) out[j] = m_sampler.sampleAtInWindow(m_xs[j], y, m_window);
        return;
    }
    const double* const rows[4] = {filteredRow(cy.index - 1), filteredRow(cy.index), filteredRow(cy.index + 1),
                                   filteredRow(cy.index + 2)};
    double* combined = m_rows + size_t(m_window.rowCount()) * size_t(m_columns) * 4;
    combineRowsAlongY(m_sampler.m_cubic, rows, cy.fraction, m_columns, combined);
    for (int j = 0; j < m_columns; ++j) out[j] = m_sampler.pixelOfValues(combined + 4 * size_t(j));
}
