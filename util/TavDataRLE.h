#pragma once
// A byte-oriented run-length code. Each item is either a literal byte below 192, written as
// itself, or a run: a header byte 191 + n (n from 1 to 64) followed by the byte repeated n times.
// Bytes of 192 and above are always written as runs. A run header that ends the data stands for
// nothing.

#include <QByteArray>

namespace zip {
QByteArray compressRLE(const QByteArray& data);
QByteArray decompressRLE(const QByteArray& data);
}  // namespace zip
