#include "Output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Command.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> Inputs;
// How many of the inputs standard output was compared with.
size_t StdoutCheckedInputs = 0;
// A failed write to standard output was already reported.
bool StdoutFailed = false;

TToolError CannotWrite(const std::string& FileName, int Error)
{
    return TToolError{"cannot write " + FileName + ": " + std::strerror(Error)};
}

bool SameFile(const struct stat& A, const struct stat& B)
{
    return A.st_dev == B.st_dev && A.st_ino == B.st_ino;
}

// True when Output and Input are one file: the same file on disk when both
// exist (through any path, symbolic or hard link), otherwise the same path
// once the folders and links in it are resolved.
bool NamesInput(const std::string& Output, const std::string& Input)
{
    struct stat o, i;
    if (stat(Output.c_str(), &o) == 0 && stat(Input.c_str(), &i) == 0)
        return SameFile(o, i);
    std::error_code e1, e2;
    const fs::path a = fs::weakly_canonical(Output, e1), b = fs::weakly_canonical(Input, e2);
    return !e1 && !e2 && a == b;
}

// Refuses a standard output redirected onto one of the inputs, as with
// "rpg-tool dump a.sco >> a.sco".
void CheckStdout()
{
    if (StdoutCheckedInputs == Inputs.size())
        return;
    struct stat out;
    if (fstat(STDOUT_FILENO, &out) == 0 && S_ISREG(out.st_mode)) {
        for (size_t k = StdoutCheckedInputs; k < Inputs.size(); ++k) {
            struct stat in;
            if (stat(Inputs[k].c_str(), &in) == 0 && SameFile(out, in))
                throw TToolError{"standard output is " + Inputs[k] + ", an input of this command; nothing written"};
        }
    }
    StdoutCheckedInputs = Inputs.size();
}

// Writes all of Data to the descriptor; false with errno set when it cannot.
bool WriteAll(int Fd, const std::string& Data)
{
    size_t done = 0;
    while (done < Data.size()) {
        const ssize_t n = write(Fd, Data.data() + done, Data.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += size_t(n);
    }
    return true;
}

// A device or a pipe (/dev/stdout, a process substitution) cannot be
// replaced; it is written in place.
void WriteInPlace(const std::string& FileName, const std::string& Path, const std::string& Data)
{
    const int fd = open(Path.c_str(), O_WRONLY);
    if (fd < 0)
        throw CannotWrite(FileName, errno);
    const bool written = WriteAll(fd, Data);
    const int error = errno;
    if (close(fd) != 0 || !written)
        throw CannotWrite(FileName, written ? errno : error);
}

} // namespace

void AddInput(const std::string& FileName)
{
    Inputs.push_back(FileName);
}

void RefuseInput(const std::string& FileName)
{
    if (FileName == "-") {
        CheckStdout();
        return;
    }
    for (const std::string& input : Inputs)
        if (NamesInput(FileName, input))
            throw TToolError{FileName + " is an input of this command; nothing written"};
}

void Warn(const std::string& Message)
{
    std::fprintf(stderr, "rpg-tool: warning: %s\n", Message.c_str());
}

void WriteStdout(const void* Data, size_t Size)
{
    CheckStdout();
    if (Size != 0 && std::fwrite(Data, 1, Size, stdout) != Size) {
        StdoutFailed = true;
        throw CannotWrite("to standard output", errno);
    }
}

void PrintStdout(const std::string& Text)
{
    WriteStdout(Text.data(), Text.size());
}

bool FinishStdout(std::string& Error)
{
    bool delivered = std::fflush(stdout) == 0 && !std::ferror(stdout);
    int error = errno;
    if (std::fclose(stdout) != 0 && delivered) {
        delivered = false;
        error = errno;
    }
    if (delivered || StdoutFailed)
        return true;
    Error = CannotWrite("to standard output", error).Message;
    return false;
}

void WriteOutputFile(const std::string& FileName, const std::string& Data)
{
    if (FileName == "-") {
        PrintStdout(Data);
        return;
    }
    RefuseInput(FileName);
    std::error_code ec;
    fs::path target = FileName;
    if (fs::is_symlink(target, ec)) {
        fs::path resolved = fs::weakly_canonical(target, ec);
        if (!ec)
            target = resolved;
    }
    struct stat old;
    const bool exists = stat(target.c_str(), &old) == 0;
    if (exists && !S_ISREG(old.st_mode)) {
        WriteInPlace(FileName, target.string(), Data);
        return;
    }

    std::string hidden(1, '.');
    hidden += target.filename().string();
    hidden += ".XXXXXX";
    const std::string name = (target.parent_path() / hidden).string();
    std::vector<char> temporary(name.begin(), name.end());
    temporary.push_back('\0');
    const int fd = mkstemp(temporary.data());
    if (fd < 0)
        throw CannotWrite(FileName, errno);
    // A new file gets the permissions any program would give it; a replaced
    // one keeps its own.
    const mode_t mask = umask(0);
    umask(mask);
    const mode_t mode = exists ? (old.st_mode & 07777) : (0666 & ~mask);
    bool done = WriteAll(fd, Data) && fchmod(fd, mode) == 0;
    int error = errno;
    if (close(fd) != 0 && done) {
        done = false;
        error = errno;
    }
    if (done && std::rename(temporary.data(), target.c_str()) != 0) {
        done = false;
        error = errno;
    }
    if (!done) {
        unlink(temporary.data());
        throw CannotWrite(FileName, error);
    }
}
