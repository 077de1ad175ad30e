#include "Command.h"

#include <QCommandLineParser>
#include <QStringList>
#include <algorithm>
#include <cerrno>
#include <cstdlib>

static std::vector<TCommand>& Table()
{
    static std::vector<TCommand> table;
    return table;
}

TCommandRegistration::TCommandRegistration(TCommand Command)
{
    Table().push_back(std::move(Command));
}

const std::vector<TCommand>& Commands()
{
    std::vector<TCommand>& t = Table();
    std::sort(t.begin(), t.end(), [](const TCommand& a, const TCommand& b) { return a.Name < b.Name; });
    return t;
}

namespace {

// Arguments are bytes; Latin-1 maps each byte to one character and back, so
// file names that are not valid in the locale's encoding come through intact.
QString FromBytes(const std::string& Bytes)
{
    return QString::fromLatin1(Bytes.data(), qsizetype(Bytes.size()));
}

std::string ToBytes(const QString& Text)
{
    return Text.toLatin1().toStdString();
}

std::string Dashed(const QString& Name)
{
    return (Name.size() == 1 ? "-" : "--") + ToBytes(Name);
}

} // namespace

TArgs::TArgs(const TCommand& Command, const std::vector<std::string>& Arguments, bool OptionsBeforeFilesOnly)
    : FCommand(Command)
{
    QCommandLineParser parser;
    // "-o" is a name of its own, never a bundle of one-letter flags.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    if (OptionsBeforeFilesOnly)
        parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    parser.addOption(help);
    for (const TOption& o : Command.Options) {
        QCommandLineOption option(FromBytes(o.Name));
        if (!o.ValueName.empty())
            option.setValueName(FromBytes(o.ValueName));
        parser.addOption(option);
    }
    QStringList list{QStringLiteral("rpg-tool")};
    bool optionsEnded = false;
    for (const std::string& a : Arguments) {
        optionsEnded = optionsEnded || a == "--";
        // "-ofile.png": a one-letter option with its value attached, as getopt reads it.
        const bool attached = !optionsEnded && a.size() > 2 && a[0] == '-' && a[1] != '-' &&
                              std::any_of(Command.Options.begin(), Command.Options.end(), [&](const TOption& o) {
                                  return o.Name.size() == 1 && o.Name[0] == a[1] && !o.ValueName.empty();
                              }) &&
                              std::none_of(Command.Options.begin(), Command.Options.end(),
                                           [&](const TOption& o) { return o.Name == a.substr(1); });
        if (attached)
            list << FromBytes(a.substr(0, 2)) << FromBytes(a.substr(2));
        else
            list << FromBytes(a);
        // Only options come before the command's name.
        optionsEnded = optionsEnded || (OptionsBeforeFilesOnly && !a.empty() && a[0] != '-');
    }
    if (!parser.parse(list)) {
        const QStringList unknown = parser.unknownOptionNames();
        std::string message;
        if (!unknown.isEmpty()) {
            // Named as it was typed: "-ofoo" stays "-ofoo".
            std::string single(1, '-');
            single += ToBytes(unknown.first());
            std::string typed = Dashed(unknown.first());
            for (const std::string& a : Arguments)
                if (a == single || a.rfind(single + "=", 0) == 0)
                    typed = single;
            message = "unknown option ";
            message += typed;
        } else {
            message = ToBytes(parser.errorText());
        }
        // Qt's "Missing value after '--scene'." in the style of the other messages.
        if (!message.empty() && message.back() == '.')
            message.pop_back();
        if (!message.empty() && message[0] >= 'A' && message[0] <= 'Z')
            message[0] = char(message[0] - 'A' + 'a');
        const std::string where = Command.Name.empty() ? "" : Command.Name + " ";
        throw TToolError{message + " (try rpg-tool " + where + "--help)"};
    }
    FHelp = parser.isSet(help);
    for (const TOption& o : Command.Options) {
        const QString name = FromBytes(o.Name);
        if (!parser.isSet(name))
            continue;
        FValues[o.Name] = o.ValueName.empty() ? std::string() : ToBytes(parser.value(name));
    }
    for (const QString& file : parser.positionalArguments())
        FFiles.push_back(ToBytes(file));
}

bool TArgs::IsSet(const std::string& Name) const
{
    return FValues.count(Name) != 0;
}

std::string TArgs::Value(const std::string& Name) const
{
    auto given = FValues.find(Name);
    if (given != FValues.end())
        return given->second;
    for (const TOption& o : FCommand.Options)
        if (o.Name == Name)
            return o.Default;
    return std::string();
}

const std::vector<std::string>& TArgs::Files(size_t Count, const std::string& Usage) const
{
    if (FFiles.size() != Count)
        throw TToolError{Usage};
    return FFiles;
}

long long ParseInteger(const std::string& text, const std::string& what)
{
    if (text.empty())
        throw TToolError{"bad " + what + ": empty"};
    errno = 0;
    char* end = nullptr;
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    long long v = std::strtoll(hex ? text.c_str() + 2 : text.c_str(), &end, hex ? 16 : 10);
    if (errno != 0 || *end != '\0')
        throw TToolError{"bad " + what + ": " + text};
    return v;
}

std::vector<long long> ParseIntegers(const std::string& text, char separator, size_t count, const std::string& what)
{
    std::vector<long long> values;
    size_t start = 0;
    for (;;) {
        size_t sep = text.find(separator, start);
        values.push_back(ParseInteger(text.substr(start, sep == std::string::npos ? std::string::npos : sep - start), what));
        if (sep == std::string::npos)
            break;
        start = sep + 1;
    }
    if (values.size() != count)
        throw TToolError{"bad " + what + ": " + text};
    return values;
}
