/*
 * Turns a scene fragment into clipboard data and back. Copying serializes the fragment once and
 * stores the same bytes under the private type and as text. On the way back, MayHoldFragment is a
 * quick look that parses nothing, so a true from it does not promise that ReadFragment will
 * succeed. ReadFragment picks the format, and ReadFragmentText does the parsing and words the
 * refusal.
 */
#include "document/SceneClipboard.h"

#include <QByteArray>
#include <QMimeData>

#include "JsonParser.h"
#include "ScenarioJson.h"

namespace {

// What a refusal says: where, then why, as rpg-tool says it.
QString RefusalText(const TJsonRefusal& Refusal)
{
    const QString reason = QString::fromStdString(Refusal.Reason);
    return Refusal.Path.empty() ? reason : QString::fromStdString(Refusal.Path) + QStringLiteral(": ") + reason;
}

QString RefusedText(const TJsonRefusal& Refusal)
{
    return QStringLiteral("Collage refusé : le presse-papiers ne contient pas de fragment de scène valide (%1)")
        .arg(RefusalText(Refusal));
}

} // namespace

QString FragmentMimeType()
{
    return QStringLiteral("application/x-rpg-scene-fragment");
}

std::unique_ptr<QMimeData> FragmentMimeData(const TSceneFragment& Fragment)
{
    const QByteArray text = QByteArray::fromStdString(SceneFragmentToJson(Fragment));
    auto data = std::make_unique<QMimeData>();
    data->setData(FragmentMimeType(), text);
    data->setText(QString::fromUtf8(text));
    return data;
}

bool MayHoldFragment(const QMimeData* Data)
{
    if (!Data)
        return false;
    if (Data->hasFormat(FragmentMimeType()))
        return true;
    if (!Data->hasText())
        return false;
    const QString text = Data->text();
    // The first character that is neither blank nor a byte order mark decides: "\n {" passes,
    // "[1]" does not. Text without such a character ends in the false below.
    for (const QChar c : text) {
        if (c == QChar(0xFEFF) || c.isSpace())
            continue;
        return c == QLatin1Char('{');
    }
    return false;
}

bool ReadFragment(const QMimeData* Data, TSceneFragment& Fragment, QString& Why)
{
    // The private type wins even when its content is refused; the plain text is then not tried.
    if (Data && Data->hasFormat(FragmentMimeType()))
        return ReadFragmentText(Data->data(FragmentMimeType()), Fragment, Why);
    if (Data && Data->hasText())
        return ReadFragmentText(Data->text().toUtf8(), Fragment, Why);
    Why = QStringLiteral("Le presse-papiers ne contient pas de fragment de scène");
    return false;
}

bool ReadFragmentText(const QByteArray& Text, TSceneFragment& Fragment, QString& Why)
{
    TJsonRefusal syntax;
    const std::unique_ptr<TJsonDocument> document =
        ParseJson(std::string_view(Text.constData(), size_t(Text.size())), syntax);
    if (!document) {
        Why = RefusedText(syntax);
        return false;
    }
    // Several refusals can come back; the first one alone reaches Why.
    const std::vector<TJsonRefusal> refusals = SceneFragmentFromJson(document->Root(), Fragment);
    if (!refusals.empty()) {
        Why = RefusedText(refusals.front());
        return false;
    }
    Why.clear();
    return true;
}
