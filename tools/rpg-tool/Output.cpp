#include "Output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Command.h"
#include "FileReplacement.h"
#include "Input.h"
#include "Messages.h"
#include "RecordErrors.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> Inputs;
// How many of the inputs standard output was compared with.
size_t StdoutCheckedInputs = 0;
// A failed write to standard output was already reported.
bool StdoutFailed = false;

TToolError CannotWrite(const std::string& FileName, int Error)
{
    if (FileName == "to standard output")
        return TToolError{"cannot write to standard output: " + std::string(std::strerror(Error))};
    return TToolError{"cannot write: " + std::string(std::strerror(Error)), ExitUsage, FileName};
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
bool WriteAll(int Fd, std::string_view Data)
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

} // namespace

void AddInput(const std::string& FileName)
{
    SetMainInput(Shown(FileName));
    if (FileName != "-")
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
            throw TToolError{"is an input of this command; nothing written", ExitUsage, FileName};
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
    TOutputFile out(FileName);
    out.Write(Data.data(), Data.size());
    out.Commit();
}

TOutputFile::TOutputFile(const std::string& FileName) : FFileName(FileName)
{
    if (FileName == "-") {
        CheckStdout();
        FStdout = true;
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
    FTarget = target.string();
    struct stat old;
    const bool exists = stat(target.c_str(), &old) == 0;
    if (exists && !S_ISREG(old.st_mode)) {
        // A device or a pipe (/dev/stdout, a process substitution) cannot be
        // replaced; it is written in place.
        FFd = open(FTarget.c_str(), O_WRONLY);
        if (FFd < 0)
            throw CannotWrite(FileName, errno);
        return;
    }

    // The record writer's temporary names, which fit any name the target's
    // file system takes.
    const std::string name = TemporaryPattern(FTarget);
    std::vector<char> temporary(name.begin(), name.end());
    temporary.push_back('\0');
    FFd = mkstemp(temporary.data());
    if (FFd < 0)
        throw CannotWrite(FileName, errno);
    FTemporary = temporary.data();
    // A new file gets the permissions any program would give it; a replaced
    // one keeps its own.
    const mode_t mask = umask(0);
    umask(mask);
    FMode = exists ? (old.st_mode & 07777) : (0666 & ~mask);
}

TOutputFile::~TOutputFile()
{
    if (FFd >= 0)
        close(FFd);
    if (!FTemporary.empty())
        unlink(FTemporary.c_str());
}

bool TOutputFile::Write(const void* Data, size_t Size)
{
    if (FError != 0)
        return false;
    if (FStdout) {
        CheckStdout();
        if (Size != 0 && std::fwrite(Data, 1, Size, stdout) != Size) {
            StdoutFailed = true;
            FError = errno ? errno : EIO;
        }
    } else if (!WriteAll(FFd, std::string_view(static_cast<const char*>(Data), Size))) {
        FError = errno ? errno : EIO;
    }
    return FError == 0;
}

void TOutputFile::Commit()
{
    if (FStdout) {
        if (FError != 0)
            throw CannotWrite("to standard output", FError);
        return;
    }
    int error = FError;
    const bool replacing = !FTemporary.empty();
    if (error == 0 && replacing && fchmod(FFd, mode_t(FMode)) != 0)
        error = errno;
    if (close(FFd) != 0 && error == 0)
        error = errno;
    FFd = -1;
    if (error == 0 && !FTemporary.empty()) {
        if (std::rename(FTemporary.c_str(), FTarget.c_str()) != 0)
            error = errno;
        else
            FTemporary.clear();
    }
    if (error != 0)
        throw CannotWrite(FFileName, error);
    if (replacing)
        RemoveStaleTemporaries(FTarget);
}

void WriteRecordOutput(const std::string& FileName, const std::function<void(const std::string& File)>& Write)
{
    if (FileName != "-") {
        RefuseInput(FileName);
        try {
            Write(FileName);
        } catch (const ERecordError& e) {
            throw FileError(FileName, e, ExitUsage);
        }
        return;
    }
    CheckStdout();
    // The writers of the core write files: the output is made in a folder of
    // its own, then copied out.
    std::string pattern = (fs::temp_directory_path() / "rpg-tool-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw TToolError{"cannot make a temporary folder: " + std::string(std::strerror(errno))};
    struct TRemove {
        fs::path Folder;
        ~TRemove()
        {
            std::error_code ec;
            fs::remove_all(Folder, ec);
        }
    } remove{pattern};
    const std::string file = (remove.Folder / "output").string();
    try {
        Write(file);
    } catch (const ERecordError& e) {
        throw TToolError{ReasonOf(e), ExitUsage, "standard output"};
    }
    int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw TToolError{"cannot read back the output: " + std::string(std::strerror(errno)), ExitUsage, "standard output"};
    char chunk[65536];
    for (;;) {
        const ssize_t n = read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const int e = errno;
            close(fd);
            throw TToolError{"cannot read back the output: " + std::string(std::strerror(e)), ExitUsage, "standard output"};
        }
        if (n == 0)
            break;
        WriteStdout(chunk, size_t(n));
    }
    close(fd);
}
