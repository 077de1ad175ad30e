#include "dialogs/ExportImage.h"

#include <QApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QImage>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QVBoxLayout>

#include "PngFile.h"
#include "RecordErrors.h"
#include "ScenePicture.h"

namespace {

TErrorKind KindOf(QFileDevice::FileError Error)
{
    switch (Error) {
    case QFileDevice::PermissionsError:
        return TErrorKind::NoPermission;
    case QFileDevice::ResourceError:
        return TErrorKind::DiskFull;
    default:
        return TErrorKind::InputOutput;
    }
}

[[noreturn]] void CannotWrite(const QString& FileName, const QString& Why, TErrorKind Kind)
{
    const std::string name = QFile::encodeName(FileName).toStdString();
    throw EInOutError("Cannot write \"" + name + "\": " + Why.toStdString(), Kind, name);
}

[[noreturn]] void CannotWrite(const QSaveFile& File, const QString& FileName)
{
    CannotWrite(FileName, File.errorString(), KindOf(File.error()));
}

void OpenOrRaise(QSaveFile& File, const QString& FileName)
{
    if (!File.open(QIODevice::WriteOnly))
        CannotWrite(File, FileName);
}

void CommitOrRaise(QSaveFile& File, const QString& FileName)
{
    // commit() does not look at how the last buffered bytes were written:
    // they are flushed first, so that a disk that fills up then fails the
    // export instead of putting a cut picture in place of the old one.
    if (!File.flush() || !File.commit())
        CannotWrite(File, FileName);
}

} // namespace

TFenetreExportImage::TFenetreExportImage(QWidget* Parent) : QDialog(Parent)
{
    setObjectName(QStringLiteral("FenetreExportImage"));
    setWindowTitle(QStringLiteral("Exporter l'image"));
    auto* layout = new QVBoxLayout(this);
    SceneEntiere = new QRadioButton(QStringLiteral("La scène entière"), this);
    SceneEntiere->setObjectName(QStringLiteral("SceneEntiere"));
    SceneEntiere->setChecked(true);
    VueAffichee = new QRadioButton(QStringLiteral("La vue telle qu'elle est affichée"), this);
    VueAffichee->setObjectName(QStringLiteral("VueAffichee"));
    layout->addWidget(SceneEntiere);
    layout->addWidget(VueAffichee);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    Button1 = new QPushButton(QStringLiteral("Valider"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    Button2 = new QPushButton(QStringLiteral("Annuler"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    layout->addLayout(buttons);
    FenetreExporter.Kind = TFileDialog::fdSave;
    FenetreExporter.Title = QStringLiteral("Exporter l'image");
    FenetreExporter.DefaultExt = QStringLiteral("png");
    FenetreExporter.Filter = QStringLiteral("Image PNG|*.png");
}

void TFenetreExportImage::ExportPicture(const TObjetScene& Scene, QWidget& View)
{
    if (UserDialogs().ExecDialog(*this) != TModalResult::Ok)
        return;
    const bool whole = SceneEntiere->isChecked();
    FenetreExporter.FileName.clear();
    if (!FenetreExporter.Execute(parentWidget()))
        return;
    if (whole)
        ExportScenePicture(parentWidget(), Scene, FenetreExporter.FileName);
    else
        ExportViewPicture(View.grab().toImage(), FenetreExporter.FileName);
}

bool ExportScenePicture(QWidget* Parent, const TObjetScene& Scene, const QString& FileName)
{
    QSaveFile file(FileName);
    OpenOrRaise(file, FileName);
    const TScenePictureRequest request = WholeScenePicture(Scene);
    QProgressDialog progress(QStringLiteral("Exportation de l'image..."), QStringLiteral("Annuler"), 0,
                             request.Height, Parent);
    progress.setObjectName(QStringLiteral("ProgressionExport"));
    progress.setWindowTitle(QStringLiteral("Exporter l'image"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(500);
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    progress.setValue(0);
    const TScenePictureResult result = WriteScenePicture(
        Scene, request, TPictureFileFormat::Png,
        [&](const void* Data, size_t Size) { return file.write(static_cast<const char*>(Data), qint64(Size)) == qint64(Size); },
        [&](int Done, int) {
            progress.setValue(Done);
            QApplication::processEvents();
            return !progress.wasCanceled();
        });
    switch (result) {
    case TScenePictureResult::Cancelled:
        file.cancelWriting();
        return false;
    case TScenePictureResult::WriteFailed:
        CannotWrite(file, FileName);
    case TScenePictureResult::Written:
        break;
    }
    CommitOrRaise(file, FileName);
    return true;
}

void ExportViewPicture(const QImage& Picture, const QString& FileName)
{
    QSaveFile file(FileName);
    OpenOrRaise(file, FileName);
    // The view as shown is opaque: its rows go out as 8-bit RGB.
    const QImage rgb = Picture.convertToFormat(QImage::Format_RGB888);
    TPngWriter png([&](const void* Data, size_t Size) {
        return file.write(static_cast<const char*>(Data), qint64(Size)) == qint64(Size);
    });
    bool written = png.BeginRgb(rgb.width(), rgb.height());
    for (int y = 0; written && y < rgb.height(); ++y)
        written = png.Row(rgb.constScanLine(y));
    if (!(written && png.Finish())) {
        if (file.error() == QFileDevice::NoError)
            CannotWrite(FileName, QString::fromStdString(png.Error()), TErrorKind::InputOutput);
        CannotWrite(file, FileName);
    }
    CommitOrRaise(file, FileName);
}
