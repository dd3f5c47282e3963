#pragma once
// PackBits rows written after their length tables. The encoder, the row lengths computed here and
// the storages' channel row lengths all come from TavPackBits::encode, so a table always matches
// the packets written after it.

#include "engine/formats/TavOutputStream.h"

#include <QByteArray>

#include <cstdint>

class QVHorizontalLineRLEEncoder {
public:
    // Packs `numberOfRows` rows of `rowLength` bytes, row i at offset i × rowLength of data. Bands
    // of rows are packed on every core and written in order, one write per band.
    static void writeDataIntoStreamNumberOfRowsRowLength(const QByteArray& data, TavOutputStream& stream, uint32_t numberOfRows,
                                                         uint32_t rowLength);
    // Packs one row of `lineSize` bytes.
    static void compressRowStreamLineSize(const uint8_t* row, TavOutputStream& stream, uint16_t lineSize);
    // Every row's packed length, stored in table (when given) as big-endian 16-bit numbers; answers
    // their sum.
    static uint32_t calculateRowLengthsForDataNumberOfRowsRowLength(uint8_t* table, const QByteArray& data, uint32_t numberOfRows,
                                                                    uint32_t rowLength);
    // The packed length of one row; 0 for an empty row.
    static uint16_t calculateRowLengthForRowDataRowDataLength(const uint8_t* row, uint16_t rowDataLength);
};
