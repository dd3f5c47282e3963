#pragma once
// The modal dialog that exports the active picture as one file. A strip of format choices (PNG,
// JPEG, TIFF, Photoshop, PDF, HEIF; numbers 100 to 105) renders the picture in the chosen format,
// 0.1 s after the choice so that the busy indicator shows first, into a file of the dialog's own
// temporary folder, and the size of that very file is shown. JPEG and HEIF offer the quality
// (slider and typed percentage), TIFF the LZW switch; a released slider, a typed quality or a
// flipped switch renders the current format again. Next asks for a destination and copies the
// prepared file there; a copy that fails is reported and the dialog stays open. Cancel closes
// without exporting. However the dialog closes, its temporary folder goes with every file in it.
//
// A file prepared earlier is reused when its format is chosen again, as long as it was rendered
// with the options in force now. The modal run ends with 1 after an export, 0 otherwise.
// Main thread only.

#include "app/shell/TLExportViewControllerDelegate.h"
#include "ui/dialogs/TLExportButtonViewDelegate.h"
#include "ui/dialogs/TLExportImageWriter.h"
#include "ui/dialogs/TLWindowController.h"

#include <QHash>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class QDialog;
class QLabel;
class QPushButton;
class QWidget;
class TavExportImage;
class TavNotification;
class TavObserver;
class TavTimer;
class TLBoundCheckBox;
class TLExportButtonView;
class TLSlider;
class TLTextField;

class TLExportViewController : public TLWindowController, public TLExportButtonViewDelegate {
public:
    static inline const QString kControllerName = QStringLiteral("TLExportViewController");
    static constexpr double kRenderDelay = 0.1;
    // The gap between the format strip and the size label, with and without an option view.
    static constexpr int kOptionsGap = 50;
    static constexpr int kPlainGap = 10;

    using Completion = std::function<void(const QString& fileURL, const std::optional<TavError>& error)>;

    TLExportViewController();
    ~TLExportViewController() override;

    void setDocumentURL(const QString& url) { m_documentURL = url; }
    const QString& documentURL() const { return m_documentURL; }
    void setDelegate(const std::weak_ptr<TLExportViewControllerDelegate>& delegate) { m_delegate = delegate; }
    QDialog* dialog();

    const std::shared_ptr<TavExportImage>& exportImage() const { return m_exportImage; }
    // The chosen format: 0 until the first choice, then 100 to 105.
    int type() const { return m_type; }
    const QString& exportfileExtension() const { return m_exportfileExtension; }
    // The prepared file; empty while none is ready.
    const QString& fileURL() const { return m_fileURL; }
    TLExportButtonView* selectedViewButton() const { return m_selectedViewButton; }
    // A file is being prepared (after a format choice or an option change).
    bool isProgress() const { return m_isProgress; }
    const QString& uniqueTemporaryDirectory() const { return m_uniqueTemporaryDirectory; }

    // Outlets.
    QWidget* toolbarView() const { return m_toolbarView; }
    QWidget* jpegView() const { return m_jpegView; }
    QWidget* tiffView() const { return m_tiffView; }
    TLSlider* qualitySlider() const { return m_qualitySlider; }
    TLTextField* qualityTextField() const { return m_qualityTextField; }
    TLBoundCheckBox* compressionSwitch() const { return m_compressionSwitch; }
    // The choice of the format number; null outside 100 to 105.
    TLExportButtonView* buttonViewForType(int type) const;
    QPushButton* nextButton() const { return m_nextButton; }
    QPushButton* cancelButton() const { return m_cancelButton; }
    QLabel* sizeLabel() const { return m_sizeLabel; }
    int sizeLabelGap() const;

    void configureSizeLabel();
    void configureCancelButton();
    void configureNextButton();
    // Enables or disables Next; it never hides it.
    void showHideNextButton(bool show);

    // A format choice, ignored while a file is being prepared.
    void buttonClicked(QPushButton* button) override;
    void switchView(QPushButton* button);
    // The extension of the chosen format; empty before the first choice.
    QString fileExtension() const;
    // "Export" inside the dialog's temporary folder, made when missing; empty when it cannot be.
    QString createExportSubdirectory() const;
    void prepareOrUpdateDocumentToExport(bool update);
    void prepareImageWithDocumentURLUpdateCompletion(const QString& documentURL, bool update, Completion completion);
    void sliderDidEndDragging(const TavNotification& notification);

    void applyClicked();
    void cancelClicked();
    void dismiss();
    // Deletes the temporary folder with every prepared file.
    void clean();

    // The file name of the export: the document's name without its document extension ("Pic" for
    // "Pic.tavlora" and for "Pic.tavlora.zip").
    static QString exportBaseNameForDocumentURL(const QString& documentURL);

protected:
    std::unique_ptr<QWidget> loadInterface() override;
    void windowDidLoad() override;

private:
    // The options that shape the file of the format (the others do not count).
    TLExportImageWriter::Options optionsForType(int type, const QString& title) const;
    void preparationDidFinish(const QString& fileURL);
    // A typed quality or a flipped switch: the current format again, when it depends on it.
    void propertyValueChanged(const TavNotification& notification);
    // The file of the current format again, replacing the one prepared.
    void renderCurrentFormatAgain();
    void showOptionViewsForType(int type);
    void setSizeText(const QString& size);
    // Ends the modal run with the code, once.
    void stopModalWithCode(int code);

    std::shared_ptr<TavExportImage> m_exportImage;
    int m_type = 0;
    QString m_exportfileExtension;
    QString m_fileURL;
    TLExportButtonView* m_selectedViewButton = nullptr;
    bool m_isProgress = false;
    QString m_uniqueTemporaryDirectory;
    QString m_documentURL;
    std::weak_ptr<TLExportViewControllerDelegate> m_delegate;
    std::shared_ptr<TavObserver> m_sliderEndDraggingObserver;
    std::shared_ptr<TavObserver> m_propertyObserver;
    std::shared_ptr<int> m_observerToken = std::make_shared<int>(0);
    // The one render waiting for its turn; a newer request replaces it.
    std::unique_ptr<TavTimer> m_renderTimer;
    // The options each prepared file was rendered with.
    QHash<QString, TLExportImageWriter::Options> m_renderedOptions;
    bool m_runStopped = false;

    QWidget* m_toolbarView = nullptr;
    QWidget* m_jpegView = nullptr;
    QWidget* m_tiffView = nullptr;
    QWidget* m_gapView = nullptr;
    TLSlider* m_qualitySlider = nullptr;
    TLTextField* m_qualityTextField = nullptr;
    TLBoundCheckBox* m_compressionSwitch = nullptr;
    std::array<TLExportButtonView*, 6> m_buttonViews{};
    QPushButton* m_nextButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QLabel* m_sizeLabel = nullptr;
};
