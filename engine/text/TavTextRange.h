#pragma once
// A range of UTF-16 code units of a text: location and length. Ends are computed in 64 bits, so a
// range read from a file can never wrap around when it is clipped to its text.

#include <QMetaType>
#include <QtGlobal>

#include <algorithm>

struct TavTextRange {
    qint64 location = 0;
    qint64 length = 0;

    constexpr TavTextRange() = default;
    constexpr TavTextRange(qint64 start, qint64 count) : location(start), length(count) {}

    constexpr qint64 end() const { return location + length; }
    constexpr bool isEmpty() const { return length <= 0; }
    // The part of the range inside a text of the given length; empty (at the clipped location)
    // when nothing of it is inside.
    constexpr TavTextRange clippedTo(qint64 textLength) const
    {
        const qint64 start = std::clamp<qint64>(location, 0, textLength);
        const qint64 stop = std::clamp<qint64>(end(), start, textLength);
        return {start, stop - start};
    }
    friend constexpr bool operator==(const TavTextRange&, const TavTextRange&) = default;
};

Q_DECLARE_METATYPE(TavTextRange)
