// Importing Adobe resources and type layers: a brush file's description of 500 brushes read into
// key-mapped dictionaries, and a type layer's text engine data turned into its tree.

#include "engine/formats/QVAdobeDescriptionParser.h"
#include "engine/formats/QVEngineDataParser.h"
#include "engine/formats/QVMapResources.h"
#include "engine/formats/TavBytes.h"

#include <QBuffer>

#include <benchmark/benchmark.h>

#include <bit>
#include <cstring>

namespace {

// Writes descriptors as brush files store them.
class DescriptorWriter {
public:
    DescriptorWriter() : m_stream(m_buffer) { m_stream.open(); }
    QByteArray bytes() const { return m_buffer.data(); }

    // A key goes out as a length and then its text, and a four-character key gets length 0 in
    // place of 4: "Brsh" is 0 and four letters, "brushPreset" is 11 and eleven letters. Short
    // codes are therefore padded with spaces by the callers ("Nm  ", "Cnt "); without the padding
    // they would be written as keys of another length.
    void key(const char* key)
    {
        const uint32_t length = uint32_t(std::strlen(key));
        bytes::writeUInt32Value(m_stream, length == 4 ? 0 : length);
        bytes::writeASCIIEncodedString(m_stream, QString::fromLatin1(key));
    }
    void count(uint32_t value) { bytes::writeUInt32Value(m_stream, value); }
    // No length is written, so the code must have exactly four characters for what follows to stay
    // aligned.
    void type(const char* type) { bytes::writeASCIIEncodedString(m_stream, QString::fromLatin1(type)); }
    // Writes only the header. The caller must follow it with exactly `items` items, since nothing
    // here checks the count and a reader would take the surplus for the parent's items.
    void descriptor(const char* classId, uint32_t items)
    {
        count(0);  // an empty Unicode name
        key(classId);
        count(items);
    }
    void item(const char* itemKey, const char* itemType)
    {
        key(itemKey);
        type(itemType);
    }
    // A double is written as its bit pattern, high half first: 25.0 is 0x4039000000000000, so
    // 0x40390000 goes out and then 0. The unit code stands between the item's type and the value.
    void unit(const char* itemKey, const char* unitCode, double value)
    {
        item(itemKey, "UntF");
        type(unitCode);
        const uint64_t bits = std::bit_cast<uint64_t>(value);
        count(uint32_t(bits >> 32));
        count(uint32_t(bits));
    }
    void flag(const char* itemKey, bool on)
    {
        item(itemKey, "bool");
        bytes::writeUInt8Value(m_stream, on);
    }
    void number(const char* itemKey, int32_t value)
    {
        item(itemKey, "long");
        bytes::writeSignedInt32Value(m_stream, value);
    }
    // Both the enumeration's type and its value follow the key rule, so a four-character code gets
    // length 0 here too.
    void enumeration(const char* itemKey, const char* enumType, const char* value)
    {
        item(itemKey, "enum");
        key(enumType);
        key(value);
    }
    void text(const char* itemKey, const QString& value)
    {
        item(itemKey, "TEXT");
        // The count is in UTF-16 code units, matching the loop below: "Brush 7" gives 7, and a
        // character outside the basic plane would count as two. No terminating zero is added.
        count(uint32_t(value.size()));
        for (QChar c : value) bytes::writeUInt16Value(m_stream, c.unicode());
    }
    // To the enclosing descriptor this is one item, whatever it holds; the four entries inside
    // count only towards the 4 of its own header.
    void dynamics(const char* itemKey, int32_t control)
    {
        item(itemKey, "Objc");
        descriptor("brVr", 4);
        number("bVTy", control);
        number("fStp", 25);
        unit("jitter", "#Prc", 20);
        unit("Mnm ", "#Prc", 10);
    }

    // A brush as brush files describe it: a round tip, shape, scatter, colour and transfer
    // dynamics, texture and tool options.
    void brush(int index)
    {
        type("Objc");  // the list element's type code, then the brush
        // The 23 counts direct items only: nested descriptors such as the tip or a dynamics block
        // count as one each. Adding or dropping an item below means changing this number, or the
        // next brush in the list is read from the wrong place.
        descriptor("brushPreset", 23);
        text("Nm  ", QStringLiteral("Brush %1").arg(index));
        item("Brsh", "Objc");
        descriptor("computedBrush", 6);
        // Diameters run from 10 to 99 pixels and then repeat: brush 95 gets 10 + 5 = 15.
        unit("Dmtr", "#Pxl", 10 + index % 90);
        unit("Hrdn", "#Prc", 100);
        unit("Angl", "#Ang", 0);
        unit("Rndn", "#Prc", 100);
        unit("Spcn", "#Prc", 25);
        flag("Intr", true);
        flag("useTipDynamics", true);
        dynamics("szVr", 2);
        dynamics("angleDynamics", 0);
        dynamics("roundnessDynamics", 0);
        unit("minimumDiameter", "#Prc", 0);
        flag("useScatter", index % 2 == 0);
        dynamics("scatterDynamics", 0);
        number("Cnt ", 1);
        flag("useColorDynamics", false);
        dynamics("clVr", 0);
        flag("usePaintDynamics", true);
        dynamics("prVr", 2);
        dynamics("opVr", 2);
        flag("useTexture", false);
        enumeration("textureBlendMode", "BlnM", "Mltp");
        unit("textureScale", "#Prc", 100);
        flag("Wtdg", false);
        flag("Nose", false);
        flag("Rpt ", false);
        item("toolOptions", "Objc");
        // The four items are flow, Opct, Md and Smoo. The Spcn written last falls outside this
        // count and is the 23rd item of the brush itself, separate from the Spcn in the tip.
        descriptor("PbTl", 4);
        number("flow", 100);
        unit("Opct", "#Prc", 100);
        enumeration("Md  ", "BlnM", "Nrml");
        number("Smoo", 10);
        unit("Spcn", "#Prc", 25);
    }

private:
    // Must stay declared before the stream: members are constructed in this order, and the stream
    // is built on the buffer.
    QBuffer m_buffer;
    TavOutputStream m_stream;
};

// The outer descriptor has a single item, a list, whose count comes before its elements. List
// elements have no key, which is why each brush starts with a bare type code.
QByteArray brushSetDescription(int brushes)
{
    DescriptorWriter writer;
    writer.count(16);  // descriptor version
    writer.descriptor("null", 1);
    writer.item("Brsh", "VlLs");
    writer.count(uint32_t(brushes));
    for (int i = 0; i < brushes; ++i) writer.brush(i);
    return writer.bytes();
}

void BM_Descriptor_Parse_BrushSet(benchmark::State& state)
{
    constexpr int kBrushes = 500;
    const QByteArray description = brushSetDescription(kBrushes);
    // Both mappers are made once, ahead of the loop, so loading the property lists is not timed;
    // each pass shares them with a new parser.
    const auto keyMapper = QVAdobeDescriptorKeyMapper::createWithKeyMap(mapResources::propertyListNamed(mapResources::kDescriptionKeyMap));
    const auto blendModes = QVAdobeDescriptionEnumMapper::createWithEnumMap(mapResources::propertyListNamed(mapResources::kBlendingModeEnumMap));
    for (auto _ : state) {
        auto parser = QVAdobeDescriptionParser::createWithData(description);
        parser->setKeyMapper(keyMapper);
        // BlnM is the enumeration type that the brushes use for both textureBlendMode and Md, so
        // the one registration serves both.
        parser->registerEnumMapperForKey(blendModes, QStringLiteral("BlnM"));
        const QVariantMap result = parser->serializedDescription();
        // The list was written under the key Brsh and is looked up as Brushes, so the check covers
        // the key mapping as well as the number of brushes: an absent key gives an empty list,
        // size 0.
        if (result.value(QStringLiteral("Brushes")).toList().size() != kBrushes) state.SkipWithError("brushes missing");
        benchmark::DoNotOptimize(result);
    }
    state.SetBytesProcessed(state.iterations() * description.size());
    // The rate counts whole brushes, not the descriptors nested in them: 10 passes are 5000,
    // divided by the elapsed time.
    state.counters["descriptors/s"] = benchmark::Counter(double(state.iterations()) * kBrushes, benchmark::Counter::kIsRate);
    state.counters["bytes"] = double(description.size());
}
BENCHMARK(BM_Descriptor_Parse_BrushSet)->Unit(benchmark::kMillisecond);

// Gives a parenthesised string holding a byte order mark and big-endian UTF-16, so "a" becomes the
// bytes 00 61 after the mark.
QByteArray utf16Text(const QString& value)
{
    QByteArray bytes("(\xFE\xFF");
    for (QChar c : value) {
        for (const char byte : {char(c.unicode() >> 8), char(c.unicode() & 0xFF)}) {
            // Escaping works on bytes, not characters, because either half of a code unit can look
            // like a delimiter: U+2829 is 28 29, the codes of both parentheses, and each gets its
            // own backslash. An unescaped one could end the string early.
            if (byte == '(' || byte == ')' || byte == '\\') bytes += '\\';
            bytes += byte;
        }
    }
    return bytes + ')';
}

// The engine data of a type layer whose text has `characters` characters in `runs` style runs,
// laid out as type layers store it (tab-indented, one key per line).
QByteArray typeLayerEngineData(int characters, int runs)
{
    QByteArray data = "\n\n<<\n\t/EngineDict\n\t<<\n\t\t/Editor\n\t\t<<\n\t\t\t/Text ";
    QString text;
    // Every 40th character is a carriage return, so 200 characters make five lines, the last
    // character being a return; the others cycle through a to z.
    for (int i = 0; i < characters; ++i) text += (i % 40 == 39) ? QChar(u'\r') : QChar(u'a' + i % 26);
    data += utf16Text(text) + "\n\t\t>>\n\t\t/StyleRun\n\t\t<<\n\t\t\t/RunArray [\n";
    for (int run = 0; run < runs; ++run) {
        data += "\t\t\t<<\n\t\t\t\t/StyleSheet\n\t\t\t\t<<\n\t\t\t\t\t/StyleSheetData\n\t\t\t\t\t<<\n";
        // The font index cycles through 0, 1 and 2, matching the three entries of the FontSet
        // written at the end. Sizes differ from run to run: 20 runs go from 12.0 to 31.0.
        data += "\t\t\t\t\t\t/Font " + QByteArray::number(run % 3) + "\n\t\t\t\t\t\t/FontSize " + QByteArray::number(12 + run) + ".0\n";
        // The values mix the number forms a reader has to cope with: integers, negatives, and
        // fractions with no leading zero such as .5 and -.05.
        data += "\t\t\t\t\t\t/FauxBold false\n\t\t\t\t\t\t/FauxItalic false\n\t\t\t\t\t\t/AutoLeading true\n\t\t\t\t\t\t/Leading .5\n";
        data += "\t\t\t\t\t\t/HorizontalScale 1.0\n\t\t\t\t\t\t/VerticalScale 1.0\n\t\t\t\t\t\t/Tracking -25\n\t\t\t\t\t\t/BaselineShift -.05\n";
        data += "\t\t\t\t\t\t/Kerning 0\n\t\t\t\t\t\t/Ligatures true\n\t\t\t\t\t\t/Language 14\n";
        data += "\t\t\t\t\t\t/FillColor\n\t\t\t\t\t\t<<\n\t\t\t\t\t\t\t/Type 1\n\t\t\t\t\t\t\t/Values [ 1.0 .25 .5 0.0 ]\n\t\t\t\t\t\t>>\n";
        data += "\t\t\t\t\t\t/StrokeColor\n\t\t\t\t\t\t<<\n\t\t\t\t\t\t\t/Type 1\n\t\t\t\t\t\t\t/Values [ 1.0 0.0 0.0 0.0 ]\n\t\t\t\t\t\t>>\n";
        data += "\t\t\t\t\t\t/FillFlag true\n\t\t\t\t\t\t/StrokeFlag false\n\t\t\t\t\t\t/FillFirst false\n\t\t\t\t\t\t/OutlineWidth 1.0\n";
        data += "\t\t\t\t\t\t/Tsume 0.0\n\t\t\t\t\t\t/Underline false\n\t\t\t\t\t\t/Strikethrough false\n\t\t\t\t\t\t/DLigatures false\n";
        data += "\t\t\t\t\t>>\n\t\t\t\t>>\n\t\t\t>>\n";
    }
    data += "\t\t\t]\n\t\t\t/RunLengthArray [";
    // All runs get the same length, by integer division: 200 / 20 is 10. The lengths add up to the
    // whole text only if `runs` divides `characters`; 200 in 30 runs would cover just 180.
    for (int run = 0; run < runs; ++run) data += ' ' + QByteArray::number(characters / runs);
    data += " ]\n\t\t\t/IsJoinable 2\n\t\t>>\n\t>>\n\t/ResourceDict\n\t<<\n\t\t/FontSet [\n";
    for (const char* font : {"SourceSansPro-Regular", "DejaVuSerif-Italic", "AdobeInvisFont"})
        data += "\t\t<<\n\t\t\t/Name " + utf16Text(QString::fromLatin1(font)) + "\n\t\t\t/Script 0\n\t\t\t/FontType 1\n\t\t\t/Synthetic 0\n\t\t>>\n";
    data += "\t\t]\n\t>>\n>>\n";
    return data;
}

// The data is built once, untimed. Each pass makes a new parser, so no tree is carried over from
// the pass before, and both calls of textAttributes fall within the timed loop.
void engineDataToDictionary(benchmark::State& state, int characters, int runs)
{
    const QByteArray data = typeLayerEngineData(characters, runs);
    for (auto _ : state) {
        auto parser = QVEngineDataParser::createWithData(data);
        if (!parser->textAttributes()) state.SkipWithError("engine data did not read");
        benchmark::DoNotOptimize(parser->textAttributes());
    }
    state.SetBytesProcessed(state.iterations() * data.size());
    state.counters["bytes"] = double(data.size());
}

// A 200-character text in 20 runs; the 64 KB block (800 characters, 80 runs) shows the time
// grows with the size alone.
void BM_EngineData_ToDictionary_16KB(benchmark::State& state) { engineDataToDictionary(state, 200, 20); }
// Characters and runs both grow fourfold, which keeps 10 characters to a run; bytes per second
// should thus stay about level with the smaller case.
void BM_EngineData_ToDictionary_64KB(benchmark::State& state) { engineDataToDictionary(state, 800, 80); }
BENCHMARK(BM_EngineData_ToDictionary_16KB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineData_ToDictionary_64KB)->Unit(benchmark::kMillisecond);

}  // namespace
