#include "Messages.h"

#include "Command.h"
#include "RecordErrors.h"
#include "UnitDivers.h"

namespace {

std::string MainInputName;

void Replace(std::string& Text, const std::string& What, const std::string& With)
{
    if (What.empty())
        return;
    for (size_t at = Text.find(What); at != std::string::npos; at = Text.find(What, at + With.size()))
        Text.replace(at, What.size(), With);
}

std::string Lowered(std::string Text)
{
    if (!Text.empty() && Text[0] >= 'A' && Text[0] <= 'Z')
        Text[0] = char(Text[0] - 'A' + 'a');
    return Text;
}

// The core's message without the file's name in it, which the line gives first.
std::string Detail(const ERecordError& Error)
{
    std::string text = Error.what();
    const std::string quoted = "\"" + Error.FileName() + "\"";
    if (!Error.FileName().empty()) {
        Replace(text, " of " + quoted, "");
        Replace(text, quoted + " ", "");
        Replace(text, " " + quoted, "");
    }
    return Lowered(text);
}

// What the system said: the core puts it last, after ": ".
std::string SystemMessage(const ERecordError& Error)
{
    const std::string text = Error.what();
    const size_t colon = text.rfind(": ");
    return colon == std::string::npos ? text : text.substr(colon + 2);
}

} // namespace

std::string ReasonOf(const ERecordError& Error)
{
    switch (Error.Kind()) {
    case TErrorKind::OutOfMemory:
        return "not enough memory";
    case TErrorKind::CutShort:
        return "cut short or damaged: " + Detail(Error);
    case TErrorKind::NotScenario:
        return "not a scenario";
    case TErrorKind::TooLarge:
        return Detail(Error);
    default:
        break;
    }
    const bool writing = dynamic_cast<const EInOutError*>(&Error) != nullptr;
    return std::string(writing ? "cannot write: " : "cannot read: ") + SystemMessage(Error);
}

TToolError FileError(const std::string& File, const ERecordError& Error, int Code)
{
    // A file looked up in the archive fails on the archive when the archive
    // itself cannot be read: that is the file to name.
    const bool archive = !ArchiveFileName.empty() && Error.FileName() == ArchiveFileName;
    return TToolError{ReasonOf(Error), Code, File.empty() || archive ? Error.FileName() : File};
}

std::string ErrorLine(const TToolError& Error)
{
    return "rpg-tool: " + (Error.File.empty() ? std::string() : Error.File + ": ") + Error.Message;
}

std::string ErrorLine(const ERecordError& Error)
{
    return ErrorLine(FileError(Error.FileName().empty() ? MainInputName : Error.FileName(), Error, ExitUsage));
}

const std::string& MainInput()
{
    return MainInputName;
}

void SetMainInput(const std::string& File)
{
    if (MainInputName.empty())
        MainInputName = File;
}
