#pragma once
// Camera RAW photos: the user answers the "Load Raw Photo" question (the original data or the
// denoised rendering) before an import, and the answer stays for every later import until the
// question is asked again.

#include <QImage>
#include <QString>

#include <cstdint>
#include <functional>

class TLRAWFilter;

class TLRAWFileImporter {
public:
    static constexpr int64_t kImportTypeDenoised = 2;
    static constexpr int64_t kImportTypeOriginal = 3;

    static TLRAWFileImporter& sharedInstance();

    // Asks modally and remembers the answer, then calls the completion (optional) with the file,
    // reached again through its bookmark; with nothing when the file cannot be reached any more.
    // jpgAllowed changes nothing.
    void showRAWAlertWithURLJpgAllowedCompletion(const QString& path, bool jpgAllowed,
                                                 const std::function<void(const QString& path)>& completion);
    // 3 loads the original data; 2 and every other value the denoised rendering.
    int64_t importType() const { return m_importType; }
    void setImportType(int64_t importType) { m_importType = importType; }

    // The developed photo, or a null image for a file that is no RAW photo the decoder reads.
    QImage imageFromRAWFileWithURL(const QString& path);
    // The photo of a prepared filter, its noise reduction cleared first for the original data.
    // Asks the storage manager for room to turn the photo into layer storage.
    QImage imageWithFilter(TLRAWFilter& filter);

private:
    int64_t m_importType = 0;
};
