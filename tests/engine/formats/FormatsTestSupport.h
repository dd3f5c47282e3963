#pragma once
// Bytes written as hexadecimal text, streams over them, and the largest allocation a read makes,
// for the file-format tests.

#include "engine/formats/TavInputStream.h"
#include "engine/formats/TavOutputStream.h"

#include <QBuffer>
#include <QByteArray>

#include <gtest/gtest.h>

#include <zlib.h>

#include <functional>
#include <memory>

// GCC tells of the address sanitizer by a macro, clang by a feature.
#if defined(__SANITIZE_ADDRESS__)
#define TAV_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TAV_ADDRESS_SANITIZER 1
#endif
#endif

#if TAV_ADDRESS_SANITIZER
// The sanitizer runtime's allocation hooks (its header is not installed with this compiler).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*mallocHook)(const volatile void*, size_t),
                                                         void (*freeHook)(const volatile void*));
#define TAV_COUNTS_ALLOCATIONS 1
#endif

inline QByteArray hexBytes(const char* text) { return QByteArray::fromHex(QByteArray(text)); }

// The bytes deflated into a zlib stream, as the ZIP compressions of layered documents store them.
inline QByteArray zlibCompressed(const QByteArray& data)
{
    uLongf length = compressBound(uLong(data.size()));
    QByteArray out(qsizetype(length), Qt::Uninitialized);
    EXPECT_EQ(compress2(reinterpret_cast<Bytef*>(out.data()), &length, reinterpret_cast<const Bytef*>(data.constData()), uLong(data.size()), 9),
              Z_OK);
    out.resize(qsizetype(length));
    return out;
}

// An open input stream over the bytes.
inline std::unique_ptr<TavInputStream> streamOver(const QByteArray& data)
{
    auto stream = std::make_unique<TavInputStream>(data);
    stream->open();
    return stream;
}

// What an output stream wrote into memory.
class WrittenBytes {
public:
    WrittenBytes() : m_stream(m_buffer) { m_stream.open(); }
    TavOutputStream& stream() { return m_stream; }
    QByteArray bytes() const { return m_buffer.data(); }

private:
    QBuffer m_buffer;
    TavOutputStream m_stream;
};

#if TAV_COUNTS_ALLOCATIONS
// The largest single allocation the armed thread made (the sanitizer's hooks cannot be removed).
// Only the test's own thread counts: the GL and Qt threads of the test process allocate at any time.
inline thread_local bool allocationsArmed = false;
inline size_t largestAllocation = 0;
inline void recordAllocation(const volatile void*, size_t size)
{
    if (allocationsArmed && size > largestAllocation) largestAllocation = size;
}
inline void ignoreFree(const volatile void*) {}

inline size_t largestAllocationDuring(const std::function<void()>& work)
{
    static const bool installed = __sanitizer_install_malloc_and_free_hooks(recordAllocation, ignoreFree) != 0;
    EXPECT_TRUE(installed);
    largestAllocation = 0;
    allocationsArmed = true;
    work();
    allocationsArmed = false;
    return largestAllocation;
}
#endif
