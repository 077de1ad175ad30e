#include "dialogs/TEditDialog.h"

#include <QLineEdit>

#include "dialogs/Dialogs.h"
#include "dialogs/TDialogLayout.h"
#include "widgets/TUpDown.h"

EConvertError::EConvertError(const QString& Text)
    : FMessage(QStringLiteral("'%1' n'est pas une valeur entière correcte").arg(Text).toStdString())
{
}

bool TryStrToInt(const QString& Text, int& Value)
{
    bool ok = false;
    Value = Text.trimmed().toInt(&ok, 10);
    return ok;
}

int StrToInt(const QString& Text)
{
    int value = 0;
    if (!TryStrToInt(Text, value))
        throw EConvertError(Text);
    return value;
}

TEditDialog::TEditDialog(QWidget* Parent, QSize Designed, bool FixedSize)
    : QDialog(Parent), FLayout(new TDialogLayout(this, Designed, FixedSize))
{
    if (FixedSize)
        setFixedSize(Designed);
    else
        resize(Designed);
}

void TEditDialog::AddIntegerField(QLineEdit* Field, const QString& Caption)
{
    FIntegerFields.push_back({Field, Caption});
}

void TEditDialog::AddRangeField(QLineEdit* Field, const QString& Caption, const TUpDown* Range)
{
    FIntegerFields.push_back({Field, Caption, Range});
}

bool TEditDialog::CheckFields()
{
    for (const TNumberField& field : FIntegerFields) {
        const QString text = field.Edit->text();
        int value = 0;
        const bool number = TryStrToInt(text, value);
        if (number && (!field.Range || field.Range->InRange(value)))
            continue;
        QString why;
        if (number)
            why = QStringLiteral("%1 : %2 n'est pas compris entre %3 et %4.")
                      .arg(field.Caption)
                      .arg(value)
                      .arg(field.Range->Min())
                      .arg(field.Range->Max());
        else if (text.trimmed().isEmpty())
            why = QStringLiteral("%1 : une valeur entière est attendue.").arg(field.Caption);
        else
            why = QStringLiteral("%1 : '%2' n'est pas une valeur entière correcte.").arg(field.Caption, text);
        UserDialogs().ShowError(this, why);
        field.Edit->setFocus(Qt::OtherFocusReason);
        field.Edit->selectAll();
        return false;
    }
    return true;
}

void TEditDialog::accept()
{
    if (CheckFields())
        QDialog::accept();
}
