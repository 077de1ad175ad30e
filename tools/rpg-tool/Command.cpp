#include "Command.h"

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

bool TArgs::Option(const std::string& name, std::string& value)
{
    for (size_t i = 0; i < FArgs.size(); ++i) {
        if (FArgs[i] != name)
            continue;
        if (i + 1 >= FArgs.size())
            throw TToolError{"option " + name + " needs a value"};
        value = FArgs[i + 1];
        FArgs.erase(FArgs.begin() + long(i), FArgs.begin() + long(i) + 2);
        return true;
    }
    return false;
}

bool TArgs::Flag(const std::string& name)
{
    auto it = std::find(FArgs.begin(), FArgs.end(), name);
    if (it == FArgs.end())
        return false;
    FArgs.erase(it);
    return true;
}

std::vector<std::string> TArgs::Positional()
{
    for (const std::string& a : FArgs)
        if (a.size() > 1 && a[0] == '-')
            throw TToolError{"unknown option " + a};
    return FArgs;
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
