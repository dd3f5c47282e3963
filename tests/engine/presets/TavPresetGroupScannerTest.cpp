// The object scanner of group files: what it cuts and what it counts as damage.

#include "engine/presets/TavPresetGroupScanner.h"

#include <QBuffer>

#include <gtest/gtest.h>

namespace {

struct Scan {
    QList<QByteArray> objects;
    bool damaged = false;
};

Scan scan(const QByteArray& bytes)
{
    // QBuffer works on an array given by pointer, so the const input is copied into a local one,
    // declared before the buffer so that it outlives it.
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    TavPresetGroupScanner scanner(buffer);
    Scan result;
    scanner.readAll([&](const QByteArray& object) {
        // Building the array from pointer and length makes a deep copy, so the kept object does
        // not depend on the bytes behind the reference once the callback returns.
        result.objects.append(QByteArray(object.constData(), object.size()));
        // Answering false reports an object that does not parse. Scanning goes on all the same:
        // for {"bad"} followed by {} both objects are collected, and the scan ends as damaged.
        return !object.contains("bad");
    });
    result.damaged = scanner.isDamaged();
    return result;
}

TEST(TavPresetGroupScanner, CutsTopLevelObjectsAndNotesDamage)
{
    // An object that is cut short is not handed over, but those before it are. Zero bytes give
    // neither objects nor damage.
    const struct {
        const char* what;
        QByteArray bytes;
        QList<QByteArray> objects;
        bool damaged;
    } cases[] = {
        {"two objects", "[\n{\"a\": {\"b\": 1}},\n{}\n]", {"{\"a\": {\"b\": 1}}", "{}"}, false},
        {"empty group", "[\n\n]", {}, false},
        {"empty file", "", {}, false},
        {"braces and escapes in strings", "[\n{\"n\": \"}{\\\"\\\\\"}\n]", {"{\"n\": \"}{\\\"\\\\\"}"}, false},
        {"an object that does not parse", "[\n{\"bad\"},\n{}\n]", {"{\"bad\"}", "{}"}, true},
        {"cut inside an object", "[\n{\"a\": 1},\n{\"b\":", {"{\"a\": 1}"}, true},
        {"cut inside a string", "[\n{\"a\": \"x", {}, true},
        {"no closing bracket", "[\n{}", {"{}"}, true},
        {"text between objects", "[\n{}, x\n]", {"{}"}, true},
        {"text after the bracket", "[\n{}\n] x", {"{}"}, true},
        {"a stray closing brace", "[\n}\n]", {}, true},
        {"no opening bracket", "{}\n]", {"{}"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Scan result = scan(c.bytes);
        EXPECT_EQ(result.objects, c.objects);
        EXPECT_EQ(result.damaged, c.damaged);
    }
}

}  // namespace
