/*
 * Builds the row from button roles, so the platform's style decides the order, and connects the
 * clicks with the dialog as context, which ends the connections when the dialog is destroyed;
 * closing the dialog is left to the two callbacks.
 */
#include "app/shell/TLDialogButtons.h"

#include "platform/TavLocalization.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

QDialogButtonBox* dialog_buttons::makeCancelAndConfirm(QDialog& dialog, const QString& confirmTitle, std::function<void()> cancel,
                                                       std::function<void()> confirm)
{
    auto* buttons = new QDialogButtonBox(&dialog);
    QObject::connect(buttons->addButton(TavLocalization::tr("Alerts", "Cancel"), QDialogButtonBox::RejectRole), &QPushButton::clicked, &dialog,
                     std::move(cancel));
    QPushButton* confirmButton = buttons->addButton(confirmTitle, QDialogButtonBox::AcceptRole);
    confirmButton->setDefault(true);
    QObject::connect(confirmButton, &QPushButton::clicked, &dialog, std::move(confirm));
    return buttons;
}
