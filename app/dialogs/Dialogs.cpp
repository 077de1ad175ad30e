#include "dialogs/Dialogs.h"

#include <QAbstractButton>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {

class TStandardDialogs final : public TUserDialogs {
public:
    TModalResult Confirm(QWidget* Parent, const QString& Text, TConfirmButtons Buttons) override
    {
        QMessageBox box(QMessageBox::Question, QStringLiteral("Confirmation"), Text, QMessageBox::NoButton, Parent);
        switch (Buttons) {
        case TConfirmButtons::YesNo:
        case TConfirmButtons::YesNoCancel:
            box.addButton(QMessageBox::Yes)->setText(QStringLiteral("&Oui"));
            box.addButton(QMessageBox::No)->setText(QStringLiteral("&Non"));
            if (Buttons == TConfirmButtons::YesNoCancel) {
                box.addButton(QMessageBox::Cancel)->setText(QStringLiteral("Annuler"));
                box.setEscapeButton(QMessageBox::Cancel);
            } else {
                box.setEscapeButton(QMessageBox::No);
            }
            break;
        case TConfirmButtons::ReloadKeep:
            box.addButton(QMessageBox::Yes)->setText(QStringLiteral("&Recharger"));
            box.addButton(QMessageBox::No)->setText(QStringLiteral("&Garder ma version"));
            box.setDefaultButton(QMessageBox::No);
            box.setEscapeButton(QMessageBox::No);
            break;
        case TConfirmButtons::ReplaceCancel:
            box.addButton(QMessageBox::Yes)->setText(QStringLiteral("&Remplacer"));
            box.addButton(QMessageBox::Cancel)->setText(QStringLiteral("Annuler"));
            box.setDefaultButton(QMessageBox::Cancel);
            box.setEscapeButton(QMessageBox::Cancel);
            break;
        }
        switch (box.exec()) {
        case QMessageBox::Yes:
            return TModalResult::Yes;
        case QMessageBox::No:
            return TModalResult::No;
        default:
            return TModalResult::Cancel;
        }
    }

    void ShowMessage(QWidget* Parent, const QString& Text) override
    {
        QMessageBox::information(Parent, QStringLiteral("Information"), Text);
    }

    void ShowError(QWidget* Parent, const QString& Text) override
    {
        QMessageBox::critical(Parent, QStringLiteral("Erreur"), Text);
    }

    void ShowErrorWithDetails(QWidget* Parent, const QString& Text, const QString& Details) override
    {
        QMessageBox box(QMessageBox::Critical, QStringLiteral("Erreur"), Text, QMessageBox::Ok, Parent);
        if (!Details.isEmpty())
            box.setDetailedText(Details);
        box.exec();
    }

    bool ExecuteFileDialog(QWidget* Parent, TFileDialog& Dialog) override
    {
        QFileDialog box(Parent, Dialog.Title);
        box.setNameFilters(FileDialogNameFilters(Dialog.Filter).split(QStringLiteral(";;")));
        box.setDefaultSuffix(Dialog.DefaultExt);
        if (Dialog.Kind == TFileDialog::fdOpen) {
            box.setAcceptMode(QFileDialog::AcceptOpen);
            box.setFileMode(QFileDialog::ExistingFile);
        } else {
            box.setAcceptMode(QFileDialog::AcceptSave);
            box.setFileMode(QFileDialog::AnyFile);
        }
        if (!Dialog.FileName.isEmpty())
            box.selectFile(Dialog.FileName);
        if (box.exec() != QDialog::Accepted || box.selectedFiles().isEmpty())
            return false;
        Dialog.FileName = box.selectedFiles().front();
        return true;
    }

    TModalResult ExecDialog(QDialog& Dialog) override
    {
        return Dialog.exec() == QDialog::Accepted ? TModalResult::Ok : TModalResult::Cancel;
    }
};

TStandardDialogs StandardDialogs;
TUserDialogs* CurrentDialogs = &StandardDialogs;

} // namespace

bool TFileDialog::Execute(QWidget* Parent)
{
    return UserDialogs().ExecuteFileDialog(Parent, *this);
}

TUserDialogs& UserDialogs()
{
    return *CurrentDialogs;
}

TUserDialogs* SetUserDialogs(TUserDialogs* Dialogs)
{
    TUserDialogs* previous = CurrentDialogs;
    CurrentDialogs = Dialogs ? Dialogs : &StandardDialogs;
    return previous;
}

QString FileDialogNameFilters(const QString& Filter)
{
    const QStringList parts = Filter.split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        filters << QStringLiteral("%1 (%2)").arg(parts[i], patterns);
    }
    return filters.join(QStringLiteral(";;"));
}

QString ExtractFileName(const QString& Path)
{
    const qsizetype slash = std::max(Path.lastIndexOf(QLatin1Char('/')), Path.lastIndexOf(QLatin1Char('\\')));
    return Path.mid(slash + 1);
}
