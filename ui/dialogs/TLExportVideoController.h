#pragma once
// The time-lapse export dialog: how much the recording is sped up (2×, 4×, 8×, or fitted into 15,
// 30, 60 or 120 s) and whether end credits are added, with the length of the movie shown before it
// is made. Next (Return) closes the dialog and starts the active document's export; Cancel
// (Escape) only closes it. Shown as a sheet of the main window and run modally; its choices are
// not remembered. Geometry is in window content coordinates, origin at the bottom left.

#include "ui/dialogs/TLWindowController.h"

#include <QList>

#include <functional>

class QDialog;
class TLButton;
class TLCheckBox;
class TLLabel;
class TLLightMoreGrayView;

class TLExportVideoController : public TLWindowController {
public:
    // The options' tags, in the order the dialog offers them.
    static constexpr int kFirstOptionTag = 101;
    static constexpr int kLastOptionTag = 107;
    // Starts an export; the active document's export unless a caller sets another.
    using ExportAction = std::function<void(float speed, bool includeEndCredits)>;

    TLExportVideoController();
    ~TLExportVideoController() override;

    QDialog* dialog();
    void setExportAction(ExportAction action) { m_exportAction = std::move(action); }

    // The speed factor of an option for a recording of that many seconds: 2, 4 and 8 for the
    // first three; for the fitting options the factor that fits the recording into what the
    // target leaves beside the stills (and the credits), never below 1; 1 for any other tag.
    static float speedForTypeEndCreditsRecordedSeconds(int type, bool endCredits, double recorded);
    float speed() const;
    int type() const { return m_type; }

    void updateVideoTime();
    void switchView(TLButton* sender);
    void buttonClickAction(TLButton* sender);
    void checboxClicked();
    void applyClicked();
    void cancelClicked();
    void dismiss();

    const QList<TLButton*>& optionButtons() const { return m_optionButtons; }
    TLButton* normalButton() const { return m_normalButton; }
    TLButton* selectedButton() const { return m_selectedButton; }
    TLCheckBox* endCreditsCheckbox() const { return m_endCreditsCheckbox; }
    TLLabel* timeTitleLabel() const { return m_timeTitleLabel; }
    TLLabel* timeLabel() const { return m_timeLabel; }
    TLLightMoreGrayView* optionsView() const { return m_optionsView; }
    TLButton* cancelButton() const { return m_cancelButton; }
    TLButton* doneButton() const { return m_doneButton; }

protected:
    std::unique_ptr<QWidget> loadInterface() override;
    void windowDidLoad() override;

private:
    QString activeDocumentIdentifier() const;

    QList<TLButton*> m_optionButtons;
    TLButton* m_normalButton = nullptr;
    TLButton* m_selectedButton = nullptr;
    TLCheckBox* m_endCreditsCheckbox = nullptr;
    TLLabel* m_timeTitleLabel = nullptr;
    TLLabel* m_timeLabel = nullptr;
    TLLightMoreGrayView* m_optionsView = nullptr;
    TLButton* m_cancelButton = nullptr;
    TLButton* m_doneButton = nullptr;
    int m_type = 0;
    bool m_dismissed = false;
    ExportAction m_exportAction;
};
