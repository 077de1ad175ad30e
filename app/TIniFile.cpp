#include "TIniFile.h"

#include <QFile>
#include <QStringDecoder>

#include "Cp1252.h"
#include "RegularFile.h"

namespace {

QString DecodeValue(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return FromCp1252(bytes.toStdString());
}

} // namespace

TIniFile::TIniFile(const QString& FileName)
{
    // Read as the core reads its files: a FIFO or a device under the name
    // is passed over instead of holding the start.
    std::vector<uint8_t> bytes;
    std::string failure;
    if (!ReadRegularFile(QFile::encodeName(FileName).toStdString(), bytes, failure))
        return;
    QByteArray content(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
    if (content.startsWith("\xEF\xBB\xBF"))
        content.remove(0, 3);

    QString section;
    for (const QByteArray& rawLine : content.split('\n')) {
        const QByteArray line = rawLine.trimmed();
        if (line.isEmpty() || line.startsWith(';'))
            continue;
        if (line.startsWith('[')) {
            const qsizetype close = line.indexOf(']');
            section = DecodeValue(line.mid(1, close < 0 ? -1 : close - 1)).trimmed();
            continue;
        }
        const qsizetype equal = line.indexOf('=');
        if (equal <= 0)
            continue;
        QByteArray value = line.mid(equal + 1).trimmed();
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
            value = value.mid(1, value.size() - 2);
        FEntries.push_back({section, DecodeValue(line.left(equal)).trimmed(), DecodeValue(value)});
    }
}

QString TIniFile::ReadString(const QString& Section, const QString& Ident, const QString& Default) const
{
    for (const TEntry& e : FEntries)
        if (e.Section.compare(Section, Qt::CaseInsensitive) == 0 && e.Ident.compare(Ident, Qt::CaseInsensitive) == 0)
            return e.Value;
    return Default;
}
