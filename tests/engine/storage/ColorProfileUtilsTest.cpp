// The colour-profile catalogue: which names have ICC data, the shipped lists, the installed
// profiles of the ICC folders, and the look-up tables in the cube layout.

#include "engine/storage/ColorProfileUtils.h"

#include "util/TavColorManagementHandles.h"
#include "util/TavResources.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <lcms2.h>

namespace {

// The catalogue is compared with the files in this system folder, so the tests need the
// Ghostscript profiles installed on the machine.
const QString kGhostscript = QStringLiteral("/usr/share/color/icc/ghostscript/");

// A file that cannot be opened gives the same empty array as an empty file, so a missing profile
// shows up as a failed comparison and not as an error of its own.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// True only if every byte was accepted. An empty array still creates the file and succeeds. The
// file is closed on return, so it can be read straight away.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// RGBA of the table at a pixel.
std::array<int, 4> tablePixel(const QByteArray& table, int x, int y)
{
    // Rows are 512 pixels of 4 bytes. Pixel (32, 32) starts at byte (32 * 512 + 32) * 4 = 65664.
    const auto* p = reinterpret_cast<const uint8_t*>(table.constData()) + (size_t(y) * 512 + size_t(x)) * 4;
    return {p[0], p[1], p[2], p[3]};
}

// Every look-up in a test reads its own resources and ICC folders, put back afterwards.
class ColorProfileCatalogue : public ::testing::Test {
protected:
    // Both overrides are static and would outlast the test. The destructor also runs when an
    // ASSERT ends a test early, so the next test does not inherit them.
    ~ColorProfileCatalogue() override
    {
        TavResources::setRootForTesting(QString());
        ColorProfileUtils::setInstalledProfileFoldersForTesting({});
    }
    QByteArray srgb() const { return ColorProfileUtils::profileDataForProfileWithName(ColorProfileUtils::srgbProfileName()); }
};

TEST_F(ColorProfileCatalogue, OnlyKnownNamesHaveProfileDataOfTheirOwn)
{
    for (const QString& name : {QStringLiteral("Linear sRGB"), QStringLiteral("DCI P3"), QStringLiteral("Generic RGB"), QStringLiteral("Generic CMYK"),
                                QStringLiteral("SWOP CMYK (Ghostscript)"), QStringLiteral("PS CMYK (Ghostscript)"), ColorProfileUtils::srgbProfileName()})
        EXPECT_TRUE(ColorProfileUtils::hasProfileDataForProfileWithName(name)) << name.toStdString();
    // Exact names only: no case folding, and no wildcards that would pick whatever comes first.
    for (const QString& name : {QString(), QStringLiteral("No Such Profile"), QStringLiteral("generic cmyk"), QStringLiteral("*"),
                                QStringLiteral("?RGB*"), QStringLiteral("SWOP*")}) {
        EXPECT_FALSE(ColorProfileUtils::hasProfileDataForProfileWithName(name)) << name.toStdString();
        // An unknown name still yields usable data, the sRGB profile. A caller that must tell the
        // two apart has to ask hasProfileDataForProfileWithName.
        EXPECT_EQ(ColorProfileUtils::profileDataForProfileWithName(name), srgb()) << name.toStdString();
    }
}

TEST_F(ColorProfileCatalogue, CMYKNamesResolveToTheirICCFilesWhateverTheListsHold)
{
    EXPECT_EQ(ColorProfileUtils::profileDataForProfileWithName(QStringLiteral("SWOP CMYK (Ghostscript)")), fileBytes(kGhostscript + "default_cmyk.icc"));
    EXPECT_EQ(ColorProfileUtils::profileDataForProfileWithName(QStringLiteral("PS CMYK (Ghostscript)")), fileBytes(kGhostscript + "ps_cmyk.icc"));

    // An empty folder as the resource root takes the shipped lists away.
    QTemporaryDir noResources;
    TavResources::setRootForTesting(noResources.path());
    // Generic CMYK does not depend on the lists and must still give real CMYK data, not the sRGB
    // fallback.
    EXPECT_TRUE(ColorProfileUtils::isCMYKProfileData(ColorProfileUtils::profileDataForProfileWithName(QStringLiteral("Generic CMYK"))));
    // Without the CMYK list its names are unknown.
    EXPECT_EQ(ColorProfileUtils::profileDataForProfileWithName(QStringLiteral("SWOP CMYK (Ghostscript)")), srgb());
}

TEST_F(ColorProfileCatalogue, ShippedListsAndTheirAbsence)
{
    QStringList predefined;
    for (const QVariant& entry : ColorProfileUtils::predefinedColorProfiles()) predefined.append(entry.toMap().value("name").toString());
    // The comparison covers the order as well as the names.
    EXPECT_EQ(predefined, QStringList({"None", "Generic RGB", "sRGB built-in", "DCI P3", "Linear sRGB", "Generic CMYK", "SWOP CMYK (Ghostscript)",
                                       "PS CMYK (Ghostscript)"}));
    EXPECT_EQ(ColorProfileUtils::preferredColorProfiles(), QStringList({"Generic RGB", "DCI P3", "sRGB built-in", "Linear sRGB"}));
    // Ties the built-in name to the shipped list: renaming one without the other fails here.
    EXPECT_EQ(ColorProfileUtils::srgbProfileName(), ColorProfileUtils::preferredColorProfiles().at(2));
    // Each CMYK entry is a predefined entry of the same number, with a name the catalogue resolves.
    const QVariantList cmyk = ColorProfileUtils::CMYKColorProfiles();
    ASSERT_EQ(cmyk.size(), 2);
    for (const QVariant& entry : cmyk) {
        const QVariantMap profile = entry.toMap();
        // The key is the first two words of the name: "SWOP CMYK (Ghostscript)" gives "SWOP CMYK".
        // The whole map must match, so a wrong number fails too.
        EXPECT_TRUE(ColorProfileUtils::predefinedColorProfiles().contains(
            QVariantMap{{"key", profile.value("name").toString().section(' ', 0, 1)}, {"name", profile.value("name")}, {"number", profile.value("number")}}));
    }
    // Ten matches the eight predefined entries plus the two CMYK ones.
    EXPECT_EQ(ColorProfileUtils::supportedColorProfiles().size(), 10);
    // The shipped option group holds the same entries.
    const QByteArray basic = fileBytes(TavResources::presetsFolder(QStringLiteral("Color Profiles")) + QStringLiteral("/Basic.json"));
    EXPECT_EQ(QJsonDocument::fromJson(basic).toVariant().toList(), ColorProfileUtils::predefinedColorProfiles());

    QTemporaryDir noResources;
    TavResources::setRootForTesting(noResources.path());
    // Without resources the lists come back empty; no built-in copy takes their place.
    EXPECT_TRUE(ColorProfileUtils::supportedColorProfiles().isEmpty());
    EXPECT_TRUE(ColorProfileUtils::preferredColorProfiles().isEmpty());
}

TEST_F(ColorProfileCatalogue, InstalledProfilesAreReadOncePerDigestSortedAndBadFilesSkipped)
{
    QTemporaryDir icc;
    const QDir folder(icc.path());
    ASSERT_TRUE(folder.mkpath("nested/deeper"));
    // default_rgb.icc and srgb.icc are the same bytes.
    ASSERT_TRUE(QFile::copy(kGhostscript + "default_rgb.icc", folder.filePath("default_rgb.icc")));
    ASSERT_TRUE(QFile::copy(kGhostscript + "srgb.icc", folder.filePath("nested/srgb.icc")));
    // Two levels down and with an upper-case extension, so the search must go into subfolders and
    // ignore the case of the suffix.
    ASSERT_TRUE(QFile::copy(kGhostscript + "a98.icc", folder.filePath("nested/deeper/A98.ICC")));
    ASSERT_TRUE(QFile::copy(kGhostscript + "ps_cmyk.icc", folder.filePath("ps_cmyk.icc")));
    // One file with text and one with no bytes at all: both carry the right suffix, but neither
    // may be listed or stop the search.
    ASSERT_TRUE(writeFile(folder.filePath("x.icc"), "not a profile at all\n"));
    ASSERT_TRUE(writeFile(folder.filePath("y.icc"), QByteArray()));
    // The link points back to the top folder, so a search that followed it without a check would
    // go round in circles.
    ASSERT_TRUE(QFile::link(icc.path(), folder.filePath("nested/loop")));
    // The second folder does not exist and must simply add nothing.
    ColorProfileUtils::setInstalledProfileFoldersForTesting({icc.path(), folder.filePath("missing")});

    const QList<ColorProfile> profiles = ColorProfileUtils::allInstalledProfiles();
    // Seven files leave three profiles: the two equal RGB files count once, A98 and the CMYK
    // profile once each, and the two bad files not at all.
    ASSERT_EQ(profiles.size(), 3);
    QStringList descriptions;
    for (const ColorProfile& profile : profiles) descriptions.append(profile.profileDescription);
    QStringList sorted = descriptions;
    // The expected order ignores case, so a plain comparison by code unit would not do.
    std::sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    EXPECT_EQ(descriptions, sorted);

    // Leaves only the profile that the two equal files share. The colour space is a four-character
    // ICC signature, hence the trailing space in "RGB ".
    const auto rgb = ColorProfileUtils::colorProfilePassingTest([](const ColorProfile& p) { return p.url.fileName() != "ps_cmyk.icc" && p.colorSpace == "RGB " && !p.url.fileName().startsWith("A98"); });
    ASSERT_TRUE(rgb);
    // The tie on the digest keeps the first path.
    EXPECT_EQ(rgb->url.toLocalFile(), folder.filePath("default_rgb.icc"));
    EXPECT_EQ(rgb->name, rgb->profileDescription);
    // The digest is kept as 16 raw bytes, not as 32 hex digits. The next check shows that it was
    // really filled in.
    EXPECT_EQ(rgb->md5.size(), 16);
    EXPECT_NE(rgb->md5, QByteArray(16, '\0'));
    const auto cmyk = ColorProfileUtils::colorProfilePassingTest([](const ColorProfile& p) { return p.colorSpace == "CMYK"; });
    ASSERT_TRUE(cmyk);
    // The ICC signature for an output device, such as a printer.
    EXPECT_EQ(cmyk->profileClass, "prtr");
    // An installed description resolves to its file.
    EXPECT_EQ(ColorProfileUtils::profileDataForProfileWithName(cmyk->name), fileBytes(kGhostscript + "ps_cmyk.icc"));

    // A file that changed is read again.
    ASSERT_TRUE(writeFile(folder.filePath("ps_cmyk.icc"), "replaced"));
    // The folders are not set again, so the catalogue itself has to notice the new content. The
    // file is no longer a profile, and three become two.
    EXPECT_EQ(ColorProfileUtils::allInstalledProfiles().size(), 2);
    EXPECT_FALSE(ColorProfileUtils::colorProfilePassingTest([](const ColorProfile& p) { return p.colorSpace == "CMYK"; }));
}

TEST_F(ColorProfileCatalogue, DataThatIsNoProfileHasNoName)
{
    QByteArray noise(100, Qt::Uninitialized);
    // A fixed seed gives the same noise on each run, so a failure can be repeated.
    QRandomGenerator random(7);
    for (char& byte : noise) byte = char(random.bounded(256));
    // The answer is a null string, not merely an empty one, so callers can test for "no profile"
    // with isNull.
    EXPECT_TRUE(ColorProfileUtils::profileNameForProfileWithData(noise).isNull());
    EXPECT_TRUE(ColorProfileUtils::profileNameForProfileWithData(QByteArray()).isNull());
    EXPECT_EQ(ColorProfileUtils::profileNameForProfileWithData(srgb()), QStringLiteral("sRGB built-in"));
}

TEST(ColorLookupTables, TheIdentityCubeHasTheSliceLayout)
{
    const QByteArray cube = ColorProfileUtils::rawLut();
    // 64 steps for each of three channels at 4 bytes: 64 * 64 * 64 * 4 = 1048576, laid out as 512
    // by 512 pixels.
    ASSERT_EQ(cube.size(), 1048576);
    EXPECT_EQ(tablePixel(cube, 0, 0), (std::array<int, 4>{0, 0, 0, 255}));
    EXPECT_EQ(tablePixel(cube, 511, 511), (std::array<int, 4>{255, 255, 255, 255}));
    // c(32) = 130 across, down and by slice (slice 32: column 0, row 4).
    EXPECT_EQ(tablePixel(cube, 32, 32), (std::array<int, 4>{130, 130, 0, 255}));
    // Slices are 64 pixels square, eight to a row. Row 256 / 64 = 4 and column 0 give slice 4 * 8
    // + 0 = 32, and the slice sets blue.
    EXPECT_EQ(tablePixel(cube, 0, 256), (std::array<int, 4>{0, 0, 130, 255}));
}

TEST(ColorLookupTables, SRGBToItselfIsTheIdentityAndCMYKKeepsTheLayoutAndMapsAsLcms)
{
    const QByteArray srgb = ColorProfileUtils::profileDataForProfileWithName(ColorProfileUtils::srgbProfileName());
    const QByteArray identity = ColorProfileUtils::rawLut();
    const QByteArray same = ColorProfileUtils::lookupTableBytesFromTo(srgb, srgb);
    // The sizes must agree before the loop indexes both tables with one counter.
    ASSERT_EQ(same.size(), identity.size());
    int worst = 0;
    for (qsizetype i = 0; i < same.size(); ++i) worst = std::max(worst, std::abs(int(uint8_t(same[i])) - int(uint8_t(identity[i]))));
    // Going through a colour transform may round an 8-bit value differently, so a difference of
    // one is accepted.
    EXPECT_LE(worst, 1);

    const QByteArray cmykData = ColorProfileUtils::profileDataForProfileWithName(QStringLiteral("Generic CMYK"));
    const QByteArray printed = ColorProfileUtils::lookupTableBytesFromTo(srgb, cmykData);
    ASSERT_EQ(printed.size(), identity.size());
    // Alpha is every fourth byte from index 3 and must stay opaque; the ink conversion may change
    // only the colours.
    for (int i = 3; i < printed.size(); i += 4) ASSERT_EQ(uint8_t(printed[i]), 255) << i;
    // Pure blue (slice 63, column 7 row 7 of slices) through lcms2 directly.
    const TavColorProfileHandle from(cmsCreate_sRGBProfile());
    const TavColorProfileHandle through(cmsOpenProfileFromMem(cmykData.constData(), cmsUInt32Number(cmykData.size())));
    // The reference goes from RGB to ink and back with the same profile. The ink is held in 16
    // bits, so the middle step adds little rounding of its own.
    const TavColorTransformHandle in(cmsCreateTransform(from.get(), TYPE_RGB_8, through.get(), TYPE_CMYK_16, INTENT_PERCEPTUAL, 0));
    const TavColorTransformHandle out(cmsCreateTransform(through.get(), TYPE_CMYK_16, from.get(), TYPE_RGB_8, INTENT_PERCEPTUAL, 0));
    const uint8_t blue[3] = {0, 0, 255};
    uint16_t ink[4];
    uint8_t back[3];
    cmsDoTransform(in.get(), blue, ink, 1);
    cmsDoTransform(out.get(), ink, back, 1);
    // 448 is 7 * 64, the first pixel of the slice in column 7, row 7. That is slice 7 * 8 + 7 =
    // 63, where red and green are 0 and blue is 255.
    const auto pixel = tablePixel(printed, 448, 448);
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(pixel[c], back[c], 1) << c;
    // Adds up how far the three channels moved. An identity table would give 0, so this shows that
    // the CMYK profile really took part.
    EXPECT_GT(std::abs(pixel[2] - 255) + pixel[0] + pixel[1], 10) << "blue is out of the printer's gamut";
}

}  // namespace
