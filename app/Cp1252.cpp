#include "Cp1252.h"

#include "CodePage1252.h"
#include "ScenarioSearch.h"

QString FromCp1252(const std::string& Text)
{
    QString result;
    result.reserve(qsizetype(Text.size()));
    // Every code point of the code page lies in the basic plane: one QChar a byte.
    for (unsigned char b : Text)
        result.append(QChar(char16_t(Cp1252ToUnicode(b))));
    return result;
}

std::string ToCp1252(const QString& Text)
{
    std::string result;
    result.reserve(size_t(Text.size()));
    for (qsizetype i = 0; i < Text.size(); ++i) {
        const QChar c = Text.at(i);
        // A character outside the basic plane is one '?', not two.
        if (c.isHighSurrogate() && i + 1 < Text.size() && Text.at(i + 1).isLowSurrogate())
            ++i;
        result.push_back(c.isSurrogate() ? '?' : UnicodeToCp1252(c.unicode()).value_or('?'));
    }
    return result;
}

std::optional<std::string> SearchKeyOf(const QString& Text)
{
    // Accents typed as combining marks, or on letters the code page lacks, go first.
    const QString decomposed = Text.normalized(QString::NormalizationForm_KD);
    std::string bytes;
    bytes.reserve(size_t(decomposed.size()));
    for (const QChar c : decomposed) {
        if (c.category() == QChar::Mark_NonSpacing)
            continue;
        const std::optional<char> b = c.isSurrogate() ? std::nullopt : UnicodeToCp1252(c.unicode());
        if (!b)
            return std::nullopt;
        bytes.push_back(*b);
    }
    return SearchKey(bytes);
}
