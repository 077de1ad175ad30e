#include "ErrorMessages.h"

#include <QFile>
#include <new>

#include "RecordErrors.h"

QString ErrorReason(TErrorKind Kind)
{
    switch (Kind) {
    case TErrorKind::DiskFull:
        return QStringLiteral("le disque est plein.");
    case TErrorKind::NoPermission:
        return QStringLiteral("vous n'avez pas les droits d'accès nécessaires.");
    case TErrorKind::ReadOnly:
        return QStringLiteral("le disque est en lecture seule.");
    case TErrorKind::CutShort:
        return QStringLiteral("le fichier est tronqué ou endommagé.");
    case TErrorKind::NotScenario:
        return QStringLiteral("ce n'est pas un fichier scénario.");
    case TErrorKind::OutOfMemory:
        return QStringLiteral("la mémoire est insuffisante.");
    case TErrorKind::TooLarge:
        return QStringLiteral("il dépasse les limites du format.");
    case TErrorKind::NotRegularFile:
        return QStringLiteral("ce n'est pas un fichier ordinaire (un dossier, un tube ou un périphérique).");
    case TErrorKind::InputOutput:
        break;
    }
    return QStringLiteral("erreur d'entrée/sortie.");
}

TErrorMessage ErrorMessage(const std::exception& E)
{
    const QString technical = QString::fromLocal8Bit(E.what());
    if (const auto* error = dynamic_cast<const ERecordError*>(&E)) {
        const bool writing = dynamic_cast<const EInOutError*>(error) != nullptr;
        const QString file = QFile::decodeName(QByteArray::fromStdString(error->FileName()));
        const QString why = ErrorReason(error->Kind());
        if (file.isEmpty())
            return {(writing ? QStringLiteral("Impossible d'enregistrer : %1") : QStringLiteral("Impossible de lire : %1"))
                        .arg(why),
                    technical};
        return {(writing ? QStringLiteral("Impossible d'enregistrer le fichier \"%1\" : %2")
                         : QStringLiteral("Impossible de lire le fichier \"%1\" : %2"))
                    .arg(file, why),
                technical};
    }
    if (dynamic_cast<const std::bad_alloc*>(&E))
        return {QStringLiteral("La mémoire est insuffisante pour terminer l'opération."), technical};
    return {technical, {}};
}
