#pragma once
// How the next camera RAW photo is decoded: the user answers the "Load Raw Photo" question
// (original or denoised) before the import, and the choice is kept for it.

#include <QImage>
#include <QString>

#include <functional>

class TLRAWFileImporter {
public:
    enum class ImportType { Original, Denoised };

    static TLRAWFileImporter& sharedInstance();

    // Asks modally, remembers the answer, then calls the completion (optional).
    void showRAWAlertWithURLJpgAllowedCompletion(const QString& path, bool jpgAllowed, const std::function<void()>& completion);
    ImportType importType() const { return m_importType; }
    // The decoded photo. No RAW decoder is built in yet: the user is told that the photo cannot
    // be decoded, and the answer is a null image.
    QImage imageFromRAWFileWithURL(const QString& path);

private:
    ImportType m_importType = ImportType::Original;
};
