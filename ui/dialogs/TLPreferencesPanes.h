#pragma once
// The two panes of the preferences window. General: the undo steps, the autosave period and the
// layer-thumbnail options. Interface: the tool icon in the cursor, the Control-Option drag, the
// smoothing mode and the eyedropper delays. Each pane builds fresh rows, so a new pane shows the
// stored values.

#include "ui/dialogs/TLPreferencesWindowController.h"

#include <memory>

class TLPreferencesPane : public TLPreferencesWindowControllerProtocol {
public:
    ~TLPreferencesPane() override;
    QWidget& view() override { return *m_view; }

protected:
    explicit TLPreferencesPane(int rowCount);
    // The frame of the row at the position, top to bottom.
    QRect rowFrame(int row) const;

private:
    std::unique_ptr<QWidget> m_view;
};

class TLGeneralPreferencesViewController : public TLPreferencesPane {
public:
    TLGeneralPreferencesViewController();
    QString identifier() const override { return QStringLiteral("TLGeneralPreferencesViewController"); }
    QString toolbarItemLabel() const override { return QStringLiteral("General"); }
    QImage toolbarItemImage() const override;
};

class TLInterfacePreferencesViewController : public TLPreferencesPane {
public:
    TLInterfacePreferencesViewController();
    QString identifier() const override { return QStringLiteral("TLInterfacePreferencesViewController"); }
    QString toolbarItemLabel() const override { return QStringLiteral("Interface"); }
    QImage toolbarItemImage() const override;
};
