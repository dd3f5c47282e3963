/*
 * Exercises the byte readers and writers on small in-memory streams, then the output stream's
 * error handling and the helpers that save data in the temporary folder. Reader tests spell out
 * the input in hex, read it in order and check the value, the position and the failure flag, since
 * a failed read still returns something. Writer tests compare the bytes produced, or use a device
 * or a file size limit that refuses data partway. The file tests also check what remains on disk
 * after a failure.
 */
#include "engine/formats/TavBytes.h"
#include "engine/formats/TavDataZIP.h"
#include "tests/engine/formats/FormatsTestSupport.h"
#include "util/TavDirectoryUtility.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace {

TEST(BytesReaders, NumbersAreBigEndian)
{
    // The fields take 2+4+4+8+1+4 = 23 bytes, exactly what the reads below consume. The stream
    // therefore finishes at its end without having failed, which are two separate states.
    auto stream = streamOver(hexBytes("FFFE" "FFFFFFFE" "3FC00000" "3FF8000000000000" "7F" "00010203"));
    const uint16_t unsigned16 = bytes::readInt16(*stream);
    EXPECT_EQ(unsigned16, 65534);
    EXPECT_EQ(int16_t(unsigned16), -2);
    EXPECT_EQ(bytes::readSignedInt32(*stream), -2);
    EXPECT_EQ(bytes::readFloat(*stream), 1.5f);
    EXPECT_EQ(bytes::readDouble(*stream), 1.5);
    EXPECT_EQ(bytes::readInt8(*stream), 0x7F);
    EXPECT_EQ(bytes::readInt32(*stream), 0x00010203u);
    EXPECT_FALSE(stream->failed());
    EXPECT_EQ(stream->streamStatus(), TavInputStream::Status::AtEnd);
}

TEST(BytesReaders, LengthPrefacedStrings)
{
    // The length 11 exceeds the maximum of 10, so only the four length bytes are consumed and the
    // text stays unread.
    auto refused = streamOver(hexBytes("0000000B") + "abcdefghijk");
    EXPECT_EQ(bytes::readLengthPrefacedStringWithMaxLength(*refused, 10), std::nullopt);
    EXPECT_EQ(refused->position(), 4u);

    // A length of zero stands for a four-character key, not an empty string: 4 + 4 bytes are
    // consumed and "rest" is left.
    auto key = streamOver(hexBytes("00000000") + "Grdn" + "rest");
    EXPECT_EQ(bytes::readLengthPrefacedStringWithMaxLength(*key, 10), QStringLiteral("Grdn"));
    EXPECT_EQ(key->position(), 8u);

    // A maximum of 0 means no limit, otherwise the length 5 would be refused.
    auto text = streamOver(hexBytes("00000005") + "Black");
    EXPECT_EQ(bytes::readLengthPrefacedStringWithMaxLength(*text, 0), QStringLiteral("Black"));
}

TEST(BytesReaders, PascalStrings)
{
    // A zero length is a valid empty string, distinct from nullopt, and takes only its length
    // byte; the 41 after it is not consumed as padding.
    auto empty = streamOver(hexBytes("00" "41"));
    const auto none = bytes::readPascalString(*empty);
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->isEmpty());
    EXPECT_EQ(empty->position(), 1u);

    // The length counts bytes, not characters: C3 A4 is one character, so four bytes give three
    // characters.
    auto utf8 = streamOver(hexBytes("04" "4CC3A46B"));
    EXPECT_EQ(bytes::readPascalString(*utf8), QString::fromUtf8("L\xC3\xA4k"));
    // C3 begins a two-byte sequence, but 28 cannot continue one, so the text is refused rather
    // than patched with replacement characters.
    auto notUtf8 = streamOver(hexBytes("02" "C328"));
    EXPECT_EQ(bytes::readPascalString(*notUtf8), std::nullopt);
}

TEST(BytesReaders, UnicodeStrings)
{
    auto empty = streamOver(hexBytes("00000000"));
    const auto none = bytes::readUnicodeString(*empty);
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->isEmpty());

    // The count is in 16-bit units, so 2 means four bytes.
    auto bigEndian = streamOver(hexBytes("00000002" "004C00E4"));
    EXPECT_EQ(bytes::readUnicodeString(*bigEndian), QString::fromUtf8("L\xC3\xA4"));
    // The byte order mark is included in the count of 3 and switches the order for the units after
    // it, but does not appear in the result.
    auto littleEndian = streamOver(hexBytes("00000003" "FFFE" "4C00E400"));
    EXPECT_EQ(bytes::readUnicodeString(*littleEndian), QString::fromUtf8("L\xC3\xA4"));
    EXPECT_EQ(littleEndian->remaining(), 0u);

    // A count that the stream cannot hold is refused.
    auto hostile = streamOver(hexBytes("7FFFFFFF" "004C"));
    EXPECT_EQ(bytes::readUnicodeString(*hostile), std::nullopt);
    EXPECT_TRUE(hostile->failed());
}

TEST(BytesReaders, AShortReadZeroFillsAndTheFailureStays)
{
    auto stream = streamOver(hexBytes("AABBCC"));
    // The three bytes present keep their places at the high end and the missing low byte becomes
    // zero.
    EXPECT_EQ(bytes::readInt32(*stream), 0xAABBCC00u);
    EXPECT_TRUE(stream->failed());
    EXPECT_EQ(stream->streamStatus(), TavInputStream::Status::Error);
    // Once a read has failed, later ones give zero or empty values, so a caller may read several
    // fields and check failed() once afterwards.
    auto later = streamOver(hexBytes("AABBCC"));
    bytes::readInt32(*later);
    EXPECT_EQ(bytes::readInt8(*later), 0);
    EXPECT_EQ(bytes::readDouble(*later), 0.0);
    EXPECT_TRUE(bytes::readDataWithLength(*later, 1).isEmpty());
}

TEST(BytesReaders, CountsBeyondTheStreamAreRefusedWithoutAllocating)
{
    auto stream = streamOver(QByteArray(100, 'x'));
    // Starts non-empty so that the emptiness checked below must come from the call.
    QByteArray data{"unset"};
#if TAV_COUNTS_ALLOCATIONS
    const size_t largest = largestAllocationDuring([&] { data = bytes::readDataWithLength(*stream, 1'000'000'000); });
    EXPECT_LT(largest, 4096u);
#else
    data = bytes::readDataWithLength(*stream, 1'000'000'000);
#endif
    EXPECT_TRUE(data.isEmpty());
    EXPECT_TRUE(stream->failed());
    EXPECT_EQ(stream->position(), 0u);

    auto skipped = streamOver(QByteArray(100, 'x'));
    bytes::skipNumberOfBytes(*skipped, 60);
    EXPECT_FALSE(skipped->failed());
    // 60 + 41 is one byte more than the 100 available. Unlike the refused read above, which leaves
    // the position at 0, this skip ends at the end of the stream.
    bytes::skipNumberOfBytes(*skipped, 41);
    EXPECT_TRUE(skipped->failed());
    EXPECT_EQ(skipped->position(), 100u);
}

// A pipe-like device: it cannot tell how many bytes are left.
class SequentialBuffer : public QBuffer {
public:
    using QBuffer::QBuffer;
    bool isSequential() const override { return true; }
};

TEST(BytesReaders, OnlyRandomAccessDevicesAreRead)
{
    QByteArray data(8, 'x');
    // Covers a device the stream finds closed and one its owner has already opened; a refused
    // open() must change neither state.
    for (const bool openedByOwner : {false, true}) {
        SequentialBuffer pipe(&data);
        if (openedByOwner) {
            ASSERT_TRUE(pipe.open(QIODevice::ReadOnly));
        }
        TavInputStream stream(pipe);
        EXPECT_FALSE(stream.open()) << openedByOwner;
        EXPECT_TRUE(stream.failed()) << openedByOwner;
        EXPECT_EQ(pipe.isOpen(), openedByOwner) << "the owner's device is left as it was";
    }
    QBuffer file(&data);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    TavInputStream stream(file);
    EXPECT_TRUE(stream.open());
    EXPECT_EQ(bytes::readInt32(stream), 0x78787878u);
}

TEST(BytesWriters, ValuesAreBigEndian)
{
    WrittenBytes out;
    // Values too wide for the field keep their low bits: 65536 + 5 is written as 0005, and 0x1FF
    // below as FF.
    bytes::writeUInt16Value(out.stream(), (1u << 16) + 5);
    bytes::writeSignedInt16Value(out.stream(), -1);
    bytes::writeUInt32Value(out.stream(), 1005u * 65536u);
    bytes::writeSignedInt32Value(out.stream(), -2);
    bytes::writeUInt8Value(out.stream(), 0x1FF);
    // The value comes first and the count second: this writes six zero bytes, and the next call
    // writes none.
    bytes::writeRepeatedValueCount(out.stream(), 0, 6);
    bytes::writeRepeatedValueCount(out.stream(), 7, 0);
    bytes::writeASCIIEncodedString(out.stream(), QStringLiteral("8BIM"));
    EXPECT_EQ(out.bytes().toHex(), QByteArray("0005" "FFFF" "03ED0000" "FFFFFFFE" "FF" "000000000000" "3842494D").toLower());
    EXPECT_FALSE(out.stream().failed());
}

// A device that takes `capacity` bytes and refuses the rest.
class FullDevice : public QIODevice {
public:
    explicit FullDevice(qint64 capacity) : m_capacity(capacity) {}

protected:
    qint64 readData(char*, qint64) override { return -1; }
    // Accepts part of a write when space runs short and reports an error only once none is left.
    // With capacity 5, two four-byte writes take 4 and then 1, and the next attempt returns -1.
    qint64 writeData(const char*, qint64 length) override
    {
        const qint64 taken = std::min(length, m_capacity);
        m_capacity -= taken;
        return taken == 0 ? -1 : taken;
    }

private:
    qint64 m_capacity;
};

TEST(OutputStream, ARefusedWriteFailsForGood)
{
    FullDevice device(5);
    TavOutputStream stream(device);
    ASSERT_TRUE(stream.open());
    bytes::writeUInt32Value(stream, 1);
    EXPECT_FALSE(stream.failed());
    bytes::writeUInt32Value(stream, 2);  // only one byte fits
    EXPECT_TRUE(stream.failed());
    // commit() returns a value when there is an error, so an earlier failed write still surfaces
    // here.
    EXPECT_TRUE(stream.commit().has_value());
}

TEST(OutputStream, AFailedFileLeavesThePreviousFileAsItWas)
{
    QTemporaryDir folder(QString::fromLocal8Bit(qgetenv("TAVLORA_TMPDIR")) + QStringLiteral("/out-XXXXXX"));
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("picture.psd"));
    {
        QFile previous(path);
        ASSERT_TRUE(previous.open(QIODevice::WriteOnly));
        previous.write("previous");
    }
    {
        // The file system refuses bytes beyond a size limit, as a full disk would.
        rlimit saved{};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
        // By default SIGXFSZ ends the process; ignoring it makes the oversized write return an
        // error instead.
        const auto savedSignal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = saved;
        // Only the soft limit is lowered, because an unprivileged process can raise that again up
        // to the hard limit. The 1 MiB write below far exceeds these 64 KiB.
        limited.rlim_cur = 64 * 1024;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
        TavOutputStream stream(path);
        ASSERT_TRUE(stream.open());
        stream.write(QByteArray(1 << 20, 'x'));
        // The outcomes are stored and checked after the limit and signal handler are restored, as
        // both apply to the whole process, including the test runner's output.
        const bool failed = stream.failed();
        const auto error = stream.commit();
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, savedSignal);
        EXPECT_TRUE(failed);
        EXPECT_TRUE(error.has_value());
    }
    QFile previous(path);
    ASSERT_TRUE(previous.open(QIODevice::ReadOnly));
    EXPECT_EQ(previous.readAll(), QByteArray("previous"));
    // Hidden files are listed too, so a partly written file left beside the target would be
    // noticed.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("picture.psd")});

    // With the limit lifted, a successful commit replaces the whole content; overwriting in place
    // without truncating would leave "8BPSious".
    TavOutputStream replacing(path);
    ASSERT_TRUE(replacing.open());
    bytes::writeASCIIEncodedString(replacing, QStringLiteral("8BPS"));
    EXPECT_FALSE(replacing.commit().has_value());
    QFile replaced(path);
    ASSERT_TRUE(replaced.open(QIODevice::ReadOnly));
    EXPECT_EQ(replaced.readAll(), QByteArray("8BPS"));
}

TEST(TemporaryFiles, SavedIntoAFolderOfTheTemporaryFolder)
{
    const QByteArray data("pixels");
    const QString path = zip::saveInTemporaryDirectoryWithNameDirectory(data, QStringLiteral("layerData"), QStringLiteral("psd-1"));
    ASSERT_FALSE(path.isEmpty());
    EXPECT_TRUE(path.startsWith(TavDirectoryUtility::temporaryDirectory()));
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), data);
    // Deletion goes by the folder name given when saving, and takes the saved file with it.
    zip::deleteTemporaryDirectory(QStringLiteral("psd-1"));
    EXPECT_FALSE(QFile::exists(path));

    // A folder that cannot be made (a file holds its name) gives no path.
    const QString blocker = QDir(TavDirectoryUtility::temporaryDirectory()).filePath(QStringLiteral("blocked"));
    QFile file(blocker);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_TRUE(zip::saveInTemporaryDirectoryWithNameDirectory(data, QStringLiteral("maskData"), QStringLiteral("blocked")).isEmpty());
    QFile::remove(blocker);

    // Names that are empty, contain a separator or point to the parent are refused, which keeps
    // files inside the temporary folder; the folder name is held to the same rule for ".." below.
    for (const char* name : {"../escape", "a/b", "..", ""})
        EXPECT_TRUE(zip::saveInTemporaryDirectoryWithNameDirectory(data, QString::fromLatin1(name), QString()).isEmpty()) << name;
    EXPECT_TRUE(zip::saveInTemporaryDirectoryWithNameDirectory(data, QStringLiteral("x"), QStringLiteral("..")).isEmpty());
}

}  // namespace
