#include "Help.h"

#include <algorithm>
#include <sstream>

namespace {

const char* const ToolSummary =
    "Reads and checks scenario files, decors library files and ZIP archives, turns scenarios into JSON text and "
    "back, renders a scene to a picture and "
    "draws one sprite or texture frame, without a window. It links the same core as the editor, so every result "
    "it prints is what the editor itself computes.";

// Paragraphs of the conventions every command follows.
const char* const Conventions[] = {
    "Errors (unknown command or option, missing argument, unreadable file, a file of the wrong kind) print one "
    "line starting with \"rpg-tool: \" to standard error and exit 2, unless a command says otherwise; an error "
    "about a file reads \"rpg-tool: FILE: reason\", FILE as the command line names it. Warnings print one line "
    "starting with \"rpg-tool: warning: \" and leave the exit status as it is.",
    "--opt=value is the same as --opt value, and -oFILE as -o FILE; -- ends the options, so that what follows is a "
    "file name even when it starts with -. An output file named - (for -o and --raw) is standard output; an input "
    "file named - is standard input (but for zip, which seeks in its archive).",
    "Nothing is ever written to a file that the command reads: an output that names one of its inputs (through "
    "any path or link) is refused with exit 2 before anything is written. An output file is written whole or not "
    "at all: a failed write leaves the file that was there. A failed write to standard output (a full disk, for "
    "example) is an error: one line on standard error, exit 2.",
    "Relative file names inside data files (a scene's decors library) are looked up in the current folder, then "
    "in the folder of the scenario file.",
};

const std::vector<TExitStatus> ToolExitStatuses = {
    {0, "success"},
    {1, "the command found what it reports (records: a truncated record; zip list: no valid entry; check: an "
        "error; with --strict, a library missing or damaged)"},
    {2, "bad arguments, a file that cannot be read or written, a file of the wrong kind"},
    {3, "the file is not a scenario"},
    {4, "the file is malformed or cut short"},
    {5, "render: no such scene"},
    {8, "zip extract: the entry holds more than the 256 MiB extracted without --size"},
};

// Breaks Text into lines of at most Width characters, each after Indent
// spaces; the first line starts after FirstIndent spaces instead.
std::string Wrap(const std::string& Text, size_t Width, size_t Indent, size_t FirstIndent)
{
    std::istringstream words(Text);
    std::string out(FirstIndent, ' '), word;
    size_t column = FirstIndent;
    bool lineEmpty = true;
    while (words >> word) {
        if (!lineEmpty && column + 1 + word.size() > Width) {
            out += '\n';
            out.append(Indent, ' ');
            column = Indent;
            lineEmpty = true;
        }
        if (!lineEmpty) {
            out += ' ';
            ++column;
        }
        out += word;
        column += word.size();
        lineEmpty = false;
    }
    return out + '\n';
}

// The paragraphs of Text, separated by blank lines, each on one line.
std::vector<std::string> SplitParagraphs(const std::string& Text)
{
    std::vector<std::string> paragraphs;
    size_t start = 0;
    while (start <= Text.size()) {
        size_t end = Text.find("\n\n", start);
        if (end == std::string::npos)
            end = Text.size();
        std::string paragraph = Text.substr(start, end - start);
        std::replace(paragraph.begin(), paragraph.end(), '\n', ' ');
        paragraphs.push_back(paragraph);
        start = end + 2;
    }
    return paragraphs;
}

std::string Paragraphs(const std::string& Text)
{
    std::string out;
    for (const std::string& p : SplitParagraphs(Text)) {
        if (!out.empty())
            out += '\n';
        out += Wrap(p, 79, 0, 0);
    }
    return out;
}

std::string OptionTerm(const TOption& o)
{
    std::string term = (o.Name.size() == 1 ? "-" : "--") + o.Name;
    if (!o.ValueName.empty())
        term += " " + o.ValueName;
    return term;
}

std::string OptionHelp(const TOption& o)
{
    return o.Default.empty() ? o.Help : o.Help + " (default: " + o.Default + ")";
}

const TOption HelpOption{"help", "", "prints this help and exits", ""};

// Two columns: the terms, and their help wrapped beside them.
std::string Table(const std::vector<std::pair<std::string, std::string>>& Rows)
{
    size_t width = 0;
    for (const auto& r : Rows)
        width = std::max(width, r.first.size());
    width = std::min<size_t>(width, 22);
    std::string out;
    for (const auto& r : Rows) {
        std::string line = "  " + r.first;
        if (r.first.size() > width) {
            out += line + '\n';
            out += Wrap(r.second, 79, width + 4, width + 4);
        } else {
            line.append(width - r.first.size() + 2, ' ');
            out += line + Wrap(r.second, 79, width + 4, width + 4).substr(width + 4);
        }
    }
    return out;
}

std::vector<std::pair<std::string, std::string>> OptionRows(const TCommand& Command)
{
    std::vector<std::pair<std::string, std::string>> rows;
    for (const TOption& o : Command.Options)
        rows.emplace_back(OptionTerm(o), OptionHelp(o));
    rows.emplace_back("-h, --help", HelpOption.Help);
    return rows;
}

std::vector<std::pair<std::string, std::string>> ExitRows(const std::vector<TExitStatus>& Statuses)
{
    std::vector<std::pair<std::string, std::string>> rows;
    for (const TExitStatus& s : Statuses)
        rows.emplace_back(std::to_string(s.Code), s.Meaning);
    return rows;
}

// Roff text: backslashes doubled, minus signs marked, and no line starting
// with a control character.
std::string Roff(const std::string& Text)
{
    std::string out;
    for (char c : Text) {
        if (c == '\\')
            out += "\\e";
        else if (c == '-')
            out += "\\-";
        else
            out += c;
    }
    if (!out.empty() && (out[0] == '.' || out[0] == '\''))
        out = "\\&" + out;
    return out;
}

std::string RoffParagraphs(const std::string& Text)
{
    std::string out;
    for (const std::string& p : SplitParagraphs(Text))
        out += ".PP\n" + Roff(p) + '\n';
    return out;
}

std::string RoffTable(const std::vector<std::pair<std::string, std::string>>& Rows, bool BoldTerms)
{
    std::string out;
    for (const auto& r : Rows)
        out += ".TP\n" + std::string(BoldTerms ? ".B " : "") + Roff(r.first) + '\n' + Roff(r.second) + '\n';
    return out;
}

std::string Usage(const TCommand& Command)
{
    return "rpg-tool [--archive ZIP] " + Command.Name + " " + Command.Synopsis;
}

} // namespace

const TCommand& GlobalOptions()
{
    static const TCommand global{
        "", "", "", "",
        {{"archive", "ZIP", "looks up data files missing on disk inside this ZIP archive", ""},
         {"version", "", "prints the version and exits", ""},
         // Writes the manual page; the build installs its output.
         {"man", "", "", ""}},
        {}, nullptr};
    return global;
}

std::string ToolHelp()
{
    std::string out = "Usage: rpg-tool [--archive ZIP] COMMAND [ARGS...]\n"
                      "       rpg-tool --help | --version | COMMAND --help\n\n";
    out += Paragraphs(ToolSummary) + "\nGlobal options:\n";
    std::vector<std::pair<std::string, std::string>> rows;
    for (const TOption& o : GlobalOptions().Options)
        if (!o.Help.empty())
            rows.emplace_back(OptionTerm(o), OptionHelp(o));
    rows.emplace_back("-h, --help", HelpOption.Help);
    out += Table(rows);
    out += "\nCommands (rpg-tool COMMAND --help tells more of each):\n";
    rows.clear();
    for (const TCommand& c : Commands())
        rows.emplace_back(c.Name, c.Summary);
    out += Table(rows) + "\nConventions:\n";
    for (const char* p : Conventions)
        out += Wrap(p, 79, 2, 2) + "\n";
    out.pop_back();
    out += "\nExit status:\n" + Table(ExitRows(ToolExitStatuses));
    return out;
}

std::string CommandHelp(const TCommand& Command)
{
    std::string out = "Usage: " + Usage(Command) + "\n\n" + Paragraphs(Command.Description);
    out += "\nOptions:\n" + Table(OptionRows(Command));
    if (!Command.ExitStatuses.empty())
        out += "\nExit status:\n" + Table(ExitRows(Command.ExitStatuses));
    return out;
}

std::string GroupHelp(const std::string& Group)
{
    std::string out = "Usage: rpg-tool [--archive ZIP] " + Group + " COMMAND ...\n\nCommands:\n";
    std::vector<std::pair<std::string, std::string>> rows;
    for (const TCommand& c : Commands())
        if (c.Name.rfind(Group + " ", 0) == 0)
            rows.emplace_back(c.Name + " " + c.Synopsis, c.Summary);
    return out + Table(rows);
}

std::string ManPage()
{
    std::string out = ".TH RPG\\-TOOL 1 \"\" \"rpg-tool " RPG_VERSION "\" \"User Commands\"\n"
                      ".SH NAME\nrpg\\-tool \\- command\\-line companion of the scenario editor\n"
                      ".SH SYNOPSIS\n.B rpg\\-tool\n[\\fB\\-\\-archive\\fR \\fIZIP\\fR] \\fICOMMAND\\fR [\\fIARGS\\fR...]\n.br\n"
                      ".B rpg\\-tool\n\\fB\\-\\-help\\fR | \\fB\\-\\-version\\fR | \\fICOMMAND\\fR \\fB\\-\\-help\\fR\n"
                      ".SH DESCRIPTION\n";
    out += RoffParagraphs(ToolSummary);
    out += ".SH GLOBAL OPTIONS\n";
    std::vector<std::pair<std::string, std::string>> rows;
    for (const TOption& o : GlobalOptions().Options)
        if (!o.Help.empty())
            rows.emplace_back(OptionTerm(o), OptionHelp(o));
    rows.emplace_back("-h, --help", HelpOption.Help);
    out += RoffTable(rows, true);
    out += ".SH COMMANDS\n";
    for (const TCommand& c : Commands()) {
        out += ".SS \"" + Roff(c.Name + " " + c.Synopsis) + "\"\n" + RoffParagraphs(c.Description);
        out += ".PP\nOptions:\n.RS\n" + RoffTable(OptionRows(c), true) + ".RE\n";
        if (!c.ExitStatuses.empty())
            out += ".PP\nExit status:\n.RS\n" + RoffTable(ExitRows(c.ExitStatuses), false) + ".RE\n";
    }
    out += ".SH CONVENTIONS\n";
    for (const char* p : Conventions)
        out += RoffParagraphs(p);
    out += ".SH EXIT STATUS\n" + RoffTable(ExitRows(ToolExitStatuses), false);
    out += ".SH SEE ALSO\n.BR rpg\\-editor (1)\n";
    return out;
}
