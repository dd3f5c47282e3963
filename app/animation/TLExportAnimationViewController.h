#pragma once
// The modal dialog that exports the frame animation of the active picture: an animated PNG, an
// MPEG-4 movie (H.264), a QuickTime movie (HEVC, or ProRes 4444 keeping transparency when
// "Transparency" is ticked) or an animated GIF, at the animation's rate, frame durations and
// autoreverse, full size (pictures with a side above 4096 fitted into 2048 × 2048) or fitted into
// 480 × 480 for the web. Choosing a format renders the animation 0.1 s later, so that the busy
// indicator shows first, into a temporary file whose size is shown; ticking an option renders it
// again. The frames are rendered from the picture once, at the first preparation, and kept while
// the dialog lives. Next asks for a destination and copies the file there; a copy that fails is
// reported and keeps the dialog open. However the dialog closes, the prepared file and the
// dialog's working folders go. The modal run ends with 1 after an export, 0 otherwise.
// Main thread only; a movie is completed on its writer's thread, which reports back here.

#include "model/timelapse/TavMovieWriter.h"
#include "platform/TavError.h"
#include "ui/dialogs/TLExportButtonViewDelegate.h"
#include "ui/dialogs/TLWindowController.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class QDialog;
class QLabel;
class QPushButton;
class QWidget;
class TavNotification;
class TavObserver;
class TavProperties;
class TavStorage2;
class TavTimer;
class TLAnimationFrameSequence;
class TLBoundCheckBox;
class TLExportButtonView;
class TLVideoManager;

class TLExportAnimationViewController : public TLWindowController, public TLExportButtonViewDelegate {
public:
    static inline const QString kControllerName = QStringLiteral("TLExportAnimationViewController");
    static inline const QString kWebResolutionKey = QStringLiteral("webResolution");
    static inline const QString kTransparencyKey = QStringLiteral("HVECTransparency");
    static constexpr double kRenderDelay = 0.1;
    // The formats, by the tags of their buttons.
    static constexpr int kAnimatedPNG = 0;
    static constexpr int kMPEG4Movie = 1;
    static constexpr int kQuickTimeMovie = 2;
    static constexpr int kAnimatedGIF = 3;
    // The gap between the format strip and the size label: with the transparency option, without.
    static constexpr int kTransparencyGap = 100;
    static constexpr int kPlainGap = 50;

    using Completion = std::function<void(const std::optional<TavError>& error)>;
    using URLCompletion = std::function<void(const QString& fileURL, const std::optional<TavError>& error)>;

    TLExportAnimationViewController();
    ~TLExportAnimationViewController() override;

    void setDocumentURL(const QString& url) { m_documentURL = url; }
    const QString& documentURL() const { return m_documentURL; }
    QDialog* dialog();

    const std::shared_ptr<TavProperties>& properties() const { return m_properties; }
    // -1 until the first choice.
    int formatType() const { return m_formatType; }
    // Names the movie writer's working folder for this dialog.
    const QString& runtimeIdentifier() const { return m_runtimeIdentifier; }
    // The prepared file; empty while none.
    const QString& exportedURL() const { return m_exportedURL; }
    const std::optional<TavError>& exportError() const { return m_exportError; }
    TLExportButtonView* selectedViewButton() const { return m_selectedViewButton; }
    bool isProgress() const { return m_isProgress; }
    // One storage per frame tick, made from the active picture on first use and kept.
    const QList<std::shared_ptr<TavStorage2>>& rootStorages();

    // Outlets.
    TLExportButtonView* buttonViewForFormat(int format) const;
    QPushButton* nextButton() const { return m_nextButton; }
    QPushButton* cancelButton() const { return m_cancelButton; }
    QLabel* sizeLabel() const { return m_sizeLabel; }
    QWidget* webResolutionContainerView() const { return m_webResolutionContainerView; }
    TLBoundCheckBox* webResolutionCheckBox() const { return m_webResolutionCheckBox; }
    QWidget* transparencyContainerView() const { return m_transparencyContainerView; }
    TLBoundCheckBox* HVECTransparencyCheckBox() const { return m_HVECTransparencyCheckBox; }
    int sizeLabelGap() const;

    void buildProperties();
    void configureSizeLabel();
    void configureCancelButton();
    void configureNextButton();
    void showHideNextButton(bool show);

    void buttonClicked(QPushButton* button) override;
    void switchView(QPushButton* button);
    void updateFileToExport();
    void prepareAnimationToExportCompletion(const QString& documentURL, Completion completion);
    void prepareImageWithDocumentURLCompletion(const QString& documentURL, URLCompletion completion);
    void prepareAnimatedPNGWithDestinationURLCompletion(const QString& target, URLCompletion completion);
    void prepareGIFWithDestinationURLCompletion(const QString& target, URLCompletion completion);
    void exportAnimationWithCodecFileTypeCompletion(const QString& codec, TavMovieContainer fileType, URLCompletion completion);
    void enumerateRootStoragesWithBlock(const std::function<void(const QImage& image, int index)>& block);
    void setSizeLabelConstraintAccordingToFormat(int format);
    void propertyValueChanged(const TavNotification& notification);

    void applyClicked();
    void cancelClicked();
    void dismiss();
    // Deletes the prepared file and the folders it was made in.
    void clean();

protected:
    std::unique_ptr<QWidget> loadInterface() override;
    void windowDidLoad() override;

private:
    TLAnimationFrameSequence frameSequence();
    void preparationDidFinish(const std::optional<TavError>& error);
    // Busy: the label without a size, Next off, the spinner turning, the options held still.
    void beginPreparation();
    void stopModalWithCode(int code);

    std::shared_ptr<TavProperties> m_properties;
    int m_formatType = -1;
    QString m_runtimeIdentifier;
    QString m_documentURL;
    std::optional<QList<std::shared_ptr<TavStorage2>>> m_rootStorages;
    QString m_exportedURL;
    std::optional<TavError> m_exportError;
    std::shared_ptr<TLVideoManager> m_videoManager;
    TLExportButtonView* m_selectedViewButton = nullptr;
    bool m_isProgress = false;
    // The temporary folders this dialog made its files in.
    QStringList m_workingFolders;
    std::shared_ptr<TavObserver> m_propertyObserver;
    // Lives as long as the dialog: a movie completed after the dialog has gone finds it expired.
    std::shared_ptr<int> m_aliveToken = std::make_shared<int>(0);
    std::unique_ptr<TavTimer> m_renderTimer;
    bool m_runStopped = false;

    std::array<TLExportButtonView*, 4> m_buttonViews{};
    QWidget* m_gapView = nullptr;
    QWidget* m_webResolutionContainerView = nullptr;
    TLBoundCheckBox* m_webResolutionCheckBox = nullptr;
    QWidget* m_transparencyContainerView = nullptr;
    TLBoundCheckBox* m_HVECTransparencyCheckBox = nullptr;
    QLabel* m_sizeLabel = nullptr;
    QPushButton* m_nextButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
};
