#pragma once
// The Open panel: Qt's own file dialog, in which a document package ("….tavlora", a folder on
// disk) is one file to the user. It shows with a file's icon and kind and no contents, and it is
// opened, not entered, whether it is picked in the list, double-clicked or typed with its path.

#include <QFileDialog>
#include <QStringList>

class TLOpenPanel : public QFileDialog {
public:
    explicit TLOpenPanel(QWidget* parent = nullptr);

    // What the user chose once the panel was accepted.
    QStringList chosenFiles() const { return m_package.isEmpty() ? selectedFiles() : QStringList{m_package}; }

    // Ends with the choice when every chosen path is a file or a package; any other folder is
    // entered, as the dialog does.
    void accept() override;

private:
    QString m_package;
};
