#pragma once
// The tool bar: a column of one button per tool pack, in the order of the tools library's packs,
// each showing its pack's current tool (the one the settings remember for the pack, else its
// first). The column is built once and reports its height to the dock, which gives the view that
// height. Pressing and holding a button of a pack with more tools, or clicking the selected one,
// offers the pack's tools in a popover to the right; choosing one activates it and remembers it
// for the pack across launches. Main thread only.

#include "ui/controls/TLFirstMouseView.h"
#include "ui/dock/TLToolMacButtonDelegate.h"

#include <QList>

#include <memory>

class QListView;
class TavTool;
class TLPopover;
class TLSubtoolsListModel;
class TLToolMacButton2;
class Tools2ViewDelegate;

class TLTools2View : public TLFirstMouseView, public TLToolMacButtonDelegate {
public:
    static constexpr int kButtonHeight = 28;
    static constexpr int kButtonGap = 4;
    static constexpr int kPopoverWidth = 180;

    explicit TLTools2View(QWidget* parent = nullptr);
    ~TLTools2View() override;

    // Builds the buttons once.
    void awakeFromNib();
    void createToolButtons();

    Tools2ViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(Tools2ViewDelegate* delegate) { m_delegate = delegate; }
    const QList<TLToolMacButton2*>& buttons() const { return m_buttons; }
    TLPopover* popover() const { return m_popover.get(); }
    QWidget* popoverView() const { return m_popoverView; }
    QListView* subtoolsTableView() const { return m_subtoolsTableView; }
    const std::shared_ptr<TavTool>& selectedTool() const { return m_selectedTool; }

    // --- TLToolMacButtonDelegate ------------------------------------------------------------------
    void buttonClickedModifierFlags(TLToolMacButton2& button, uint64_t modifierFlags) override;
    void buttonDoubleClicked(TLToolMacButton2& button) override;
    void buttonLongPressedBegan(TLToolMacButton2& button) override;
    void buttonLongPressedEnded(TLToolMacButton2& button) override;
    void buttonLongPressedEndedWithoutClick(TLToolMacButton2&) override {}

    void closePopover();
    void reloadTableDataWithButton(TLToolMacButton2& button);
    // The tools of the pack of the selected tool (of the active tool while there is none).
    QList<std::shared_ptr<TavTool>> subtoolsForTool() const;
    void tableViewSelectionDidChange();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void createPopover();

    std::shared_ptr<TLPopover> m_popover;
    std::shared_ptr<TavTool> m_selectedTool;
    bool m_initialized = false;
    Tools2ViewDelegate* m_delegate = nullptr;
    QWidget* m_popoverView = nullptr;
    QListView* m_subtoolsTableView = nullptr;
    TLSubtoolsListModel* m_subtoolsModel = nullptr;
    QList<TLToolMacButton2*> m_buttons;
};
