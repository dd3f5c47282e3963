#pragma once
// The new-document dialog, run as a modal sheet of the main window: the width and height (in the
// model's units) of the document to be made, starting from the values the new-image model picks
// (the clipboard's picture, the active document or the last settings). Create makes the document and ends the
// modal run; Cancel ends it and makes nothing. The full dialog (size presets, units, resolution,
// background and profile rows) comes with the dialogs; this form sizes the document.
// Main thread only.

#include <QDialog>

#include <memory>

class QSpinBox;
class TavNewImage;

class TLNewImageController : public QDialog {
public:
    static inline const QString kControllerName = QStringLiteral("TLNewImageController");

    explicit TLNewImageController(QWidget* parent = nullptr);
    ~TLNewImageController() override;

    const std::shared_ptr<TavNewImage>& newImage() const { return m_newImage; }
    QSpinBox* widthField() const { return m_width; }
    QSpinBox* heightField() const { return m_height; }

    // The document of the values shown, then the end of the modal run.
    void createClicked();

private:
    std::shared_ptr<TavNewImage> m_newImage;
    QSpinBox* m_width = nullptr;
    QSpinBox* m_height = nullptr;
};
