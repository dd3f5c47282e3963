#pragma once
// The modal dialog that exports the frames of the active picture into a folder: one picture per
// top-level layer or group, the layers marked always visible composited into each, bottom frame
// first. A strip of format choices (numbered JPEG files, numbered PNG files, one PDF of a page per
// frame, an animated GIF of the frames at the animation's settings) renders the pictures 0.1 s
// after the choice, so that the busy indicator shows first, into the dialog's own temporary
// folder, and their total size is shown. The JPEG and PDF qualities render again when changed.
// The destination folder is shown, chosen with Browse or typed into its field, and remembered
// ("TLSettingLayersExportURL", a folder that no longer exists falls back to Downloads). Next makes
// the folder when it does not exist yet and copies the files there, replacing
// files of the same names; a copy that fails is reported, names the files already written, and
// keeps the dialog open. However the dialog closes, its temporary folder goes with every file in it.
// The modal run ends with 1 after an export, 0 otherwise. Main thread only.

#include "platform/TavError.h"
#include "ui/dialogs/TLExportButtonViewDelegate.h"
#include "ui/dialogs/TLWindowController.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class QDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class TavExportLayersImage;
class TavImage3;
class TavNotification;
class TavObserver;
class TavTimer;
class TLDocument;
class TLExportButtonView;
class TLSlider;
class TLTextField;

class TLExportLayersViewController : public TLWindowController, public TLExportButtonViewDelegate {
public:
    static inline const QString kControllerName = QStringLiteral("TLExportLayersViewController");
    static constexpr double kRenderDelay = 0.1;
    // The formats, by the tags of their buttons.
    static constexpr int kJPEGFiles = 0;
    static constexpr int kPNGFiles = 1;
    static constexpr int kPDF = 2;
    static constexpr int kAnimatedGIF = 3;
    // The gap between the format strip and the size label once the files are ready.
    static int gapForFormat(int format);

    using Completion = std::function<void(const std::optional<TavError>& error)>;
    using FilesCompletion = std::function<void(const QStringList& fileURLs, const std::optional<TavError>& error)>;

    TLExportLayersViewController();
    ~TLExportLayersViewController() override;

    void setDocumentURL(const QString& url) { m_documentURL = url; }
    const QString& documentURL() const { return m_documentURL; }
    QDialog* dialog();

    const std::shared_ptr<TavExportLayersImage>& exportImage() const { return m_exportImage; }
    // -1 until the first choice.
    int formatType() const { return m_formatType; }
    const QString& exportfileExtension() const { return m_exportfileExtension; }
    const std::shared_ptr<TLDocument>& documentToExport() const { return m_documentToExport; }
    // The prepared files, in frame order; empty while none.
    const QStringList& exportedImageURLs() const { return m_exportedImageURLs; }
    const std::optional<TavError>& exportError() const { return m_exportError; }
    const QString& exportDirectoryURL() const { return m_exportDirectoryURL; }
    const QString& uniqueTemporaryDirectory() const { return m_uniqueTemporaryDirectory; }
    TLExportButtonView* selectedViewButton() const { return m_selectedViewButton; }
    bool isProgress() const { return m_isProgress; }

    // Outlets.
    TLExportButtonView* buttonViewForFormat(int format) const;
    QPushButton* nextButton() const { return m_nextButton; }
    QPushButton* cancelButton() const { return m_cancelButton; }
    QPushButton* browseButton() const { return m_browseButton; }
    QLineEdit* exportDirectoryTextField() const { return m_exportDirectoryTextField; }
    QLabel* sizeLabel() const { return m_sizeLabel; }
    QWidget* JPGQualityContainerView() const { return m_JPGQualityContainerView; }
    TLSlider* JPGQualitySlider() const { return m_JPGQualitySlider; }
    QWidget* PDFQualityContainerView() const { return m_PDFQualityContainerView; }
    TLSlider* PDFQualitySlider() const { return m_PDFQualitySlider; }
    QWidget* directoryContainerView() const { return m_directoryContainerView; }
    int sizeLabelGap() const;

    void configureSizeLabel();
    void configureCancelButton();
    void configureNextButton();
    void configureBrowseButton();
    void showHideNextButton(bool show);

    void buttonClicked(QPushButton* button) override;
    void switchView(QPushButton* button);
    void updateFileToExport();
    void prepareLayersToExportCompletion(const QString& documentURL, Completion completion);
    void prepareImageWithDocumentURLCompletion(const QString& documentURL, FilesCompletion completion);
    void preparePDFWithDestinationURLCompletion(const QString& target, FilesCompletion completion);
    void preparePNGsWithDestinationURLCompletion(const QString& target, FilesCompletion completion);
    void prepareJPGsWithDestinationURLCompletion(const QString& target, FilesCompletion completion);
    // "Export" inside the dialog's temporary folder, made when missing; empty when it cannot be.
    QString createExportSubdirectory() const;
    void sliderDidEndDragging(const TavNotification& notification);

    void chooseDirectory();
    // The folder typed into the field becomes the destination ("~" is the home folder, a relative
    // path lies in it); an emptied field shows the destination again.
    void directoryTyped();
    void applyClicked();
    void cancelClicked();
    void dismiss();
    // Deletes the temporary folder with every prepared file.
    void clean();

protected:
    std::unique_ptr<QWidget> loadInterface() override;
    void windowDidLoad() override;

private:
    // The frames' pictures, bottom first; each frame's storage is freed once its picture is made.
    QList<QImage> framePictures() const;
    // Numbered files "<name>(<i>).<extension>" beside the target, PNG or JPEG at the quality.
    void prepareNumberedFilesWithDestinationURLCompletion(const QString& target, bool png, FilesCompletion completion);
    void prepareGIFWithDestinationURLCompletion(const QString& target, FilesCompletion completion);
    void preparationDidFinish(const std::optional<TavError>& error);
    void propertyValueChanged(const TavNotification& notification);
    // The files of the current format again, at once.
    void renderCurrentFormatAgain();
    void showExportDirectory();
    void setExportDirectory(const QString& folder);
    void setSizeText(const QString& text);
    void stopModalWithCode(int code);

    std::shared_ptr<TavExportLayersImage> m_exportImage;
    int m_formatType = -1;
    QString m_exportfileExtension;
    std::shared_ptr<TLDocument> m_documentToExport;
    QString m_documentURL;
    QStringList m_exportedImageURLs;
    std::optional<TavError> m_exportError;
    QString m_exportDirectoryURL;
    QString m_uniqueTemporaryDirectory;
    TLExportButtonView* m_selectedViewButton = nullptr;
    bool m_isProgress = false;
    std::shared_ptr<TavObserver> m_sliderEndDraggingObserver;
    std::shared_ptr<TavObserver> m_propertyObserver;
    std::shared_ptr<int> m_observerToken = std::make_shared<int>(0);
    std::unique_ptr<TavTimer> m_renderTimer;
    bool m_runStopped = false;

    std::array<TLExportButtonView*, 4> m_buttonViews{};
    QWidget* m_gapView = nullptr;
    QWidget* m_JPGQualityContainerView = nullptr;
    TLSlider* m_JPGQualitySlider = nullptr;
    QWidget* m_PDFQualityContainerView = nullptr;
    TLSlider* m_PDFQualitySlider = nullptr;
    QWidget* m_directoryContainerView = nullptr;
    QLineEdit* m_exportDirectoryTextField = nullptr;
    QPushButton* m_browseButton = nullptr;
    QLabel* m_sizeLabel = nullptr;
    QPushButton* m_nextButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
};
