#pragma once
// Cuts a preset group file into its top-level objects as it reads it, so that no group is ever
// held as one parsed document: the file is read in chunks of 16,384 bytes into a buffer that
// keeps only the object being read, and each complete object is handed out as a view of the
// buffer, valid for the duration of the call.
//
// The cutting is byte-exact to the group file format: strings and escapes are followed, an
// opening brace at depth 0 begins an object, the closing brace that brings the depth back to 0
// ends it, and the byte after that brace within the same read is passed over.
//
// Beside the cutting it notes damage, which a file written by a group never has: an object that
// does not parse (the caller says so), anything between objects but white space and the array's
// brackets and commas, a closing brace outside every object, an object not closed at the end,
// a missing closing bracket.

#include <QByteArray>
#include <QIODevice>

#include <functional>

class TavPresetGroupScanner {
public:
    static constexpr qsizetype kReadChunk = 16384;
    // Called for every complete object; answers whether the object parsed.
    using ObjectHandler = std::function<bool(const QByteArray& object)>;

    explicit TavPresetGroupScanner(QIODevice& device) : m_device(device) {}

    // Reads one chunk and hands out the objects it completes; false when nothing was left to read.
    bool readChunk(const ObjectHandler& handler);
    // Reads to the end.
    void readAll(const ObjectHandler& handler);
    // Whether damage was noted; meaningful once everything has been read.
    bool isDamaged() const;

private:
    void examine(qsizetype from, const ObjectHandler& handler);
    // A byte at depth 0 outside strings: framing or damage.
    void noteFraming(char byte);

    QIODevice& m_device;
    QByteArray m_buffer;
    qsizetype m_valid = 0;
    qsizetype m_pending = 0;
    int m_depth = 0;
    bool m_inString = false;
    bool m_escape = false;
    bool m_sawOpening = false;
    bool m_sawClosing = false;
    bool m_sawAnything = false;
    bool m_damaged = false;
};
