#pragma once
// The display view's colour look-up cube: a 512 x 512 RGBA texture of 64 x 64 x 64 colours,
// converted once from the document's colour space into the display's, through which the tile
// shader passes every displayed colour. The table follows the active image's profile name and
// is rebuilt when that name changes or the display's colour space changes; a document without a
// profile has none, and neither has a document in the display's own space (every colour would map
// to itself, so frames skip the look-up). The display space is sRGB unless the setting names an
// ICC file of the display ("TLSettingDisplayProfilePathKey"). Engine context, main thread.

#include <QByteArray>
#include <QString>

#include <memory>

class TavImage3;
class TavStorage2;

class TLColorProfileLookup {
public:
    static inline const QString kDisplayProfilePathKey = QStringLiteral("TLSettingDisplayProfilePathKey");
    // ICC files larger than this are no display profile.
    static constexpr qint64 kMaxProfileFileSize = 16 * 1024 * 1024;

    TLColorProfileLookup();
    ~TLColorProfileLookup();

    // At the start of every frame: builds the table when the image's profile differs from the
    // one it was built for; drops it when the image has no profile.
    void refreshColorProfileLookupTableStorage(TavImage3* image);
    // Builds the table for the image's profile unless it was built for that profile already.
    void loadLookupTableIfNecessary(TavImage3& image);
    void reloadColorProfileLookupTableForImage(TavImage3& image);
    // The display's colour space changed: the next frame rebuilds the table.
    void forgetCurrentColorProfile() { m_currentColorProfile.clear(); }

    const std::shared_ptr<TavStorage2>& colorProfileLookupTableStorage() const { return m_table; }
    const QString& currentColorProfile() const { return m_currentColorProfile; }
    // Counts the tables built and dropped: a frame drawn with another count shows other colours.
    int tableGeneration() const { return m_tableGeneration; }

    // The display's ICC data: the file the setting names when it holds a profile, else sRGB.
    static QByteArray displayProfileData();
    // Whether two ICC profiles describe the same space: equal apart from when they were made and
    // their checksum.
    static bool isSameColorSpace(const QByteArray& a, const QByteArray& b);

private:
    void dropTable();

    std::shared_ptr<TavStorage2> m_table;
    QString m_currentColorProfile;
    int m_tableGeneration = 0;
};
