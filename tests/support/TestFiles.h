#pragma once
// Helpers shared by the tests: scratch folders, whole-file reads and writes,
// a disk that fills up, running rpg-tool, and how a load's time grows with
// its file.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// A fresh empty folder under the system's temporary folder, removed at destruction.
class TScratchDir {
public:
    TScratchDir();
    ~TScratchDir();
    const std::filesystem::path& Path() const { return FPath; }
    std::string File(const std::string& name) const { return (FPath / name).string(); }

private:
    std::filesystem::path FPath;
};

// While it lives, a write that would take a file of this process, or of a
// program it starts, past Bytes fails with EFBIG (the signal the system
// would send instead is ignored): a disk that fills up mid-write.
class TFileSizeLimit {
public:
    explicit TFileSizeLimit(uint64_t Bytes);
    ~TFileSizeLimit();
    TFileSizeLimit(const TFileSizeLimit&) = delete;
    TFileSizeLimit& operator=(const TFileSizeLimit&) = delete;

private:
    uint64_t FOldSoft = 0;
    void (*FOldHandler)(int) = nullptr;
};

std::vector<uint8_t> ReadFileBytes(const std::string& fileName);
void WriteFileBytes(const std::string& fileName, const std::vector<uint8_t>& bytes);

// What other programs may leave under a file's name instead of a file.
enum class TFileKind {
    Fifo,       // a named pipe with no writer: a plain open waits forever
    Device,     // the zero device, which never ends (made with mknod, else a link to /dev/zero)
    Socket,     // a bound Unix socket
    Folder,
    LinkToFifo, // a symbolic link to a FIFO beside it
};
const std::vector<TFileKind>& AllFileKinds();
const char* FileKindName(TFileKind Kind);
// Makes one of Kind at Path.
void MakeFileOfKind(TFileKind Kind, const std::string& Path);

struct TToolRun {
    int ExitCode = -1;
    std::string Out;
    std::string Err;
};
// Runs rpg-tool with the arguments (quoted for the shell) in folder cwd.
// StdoutRedirect, when given, is the shell redirection of its standard output
// (">/dev/full", ">>FILE") in place of the capture into Out. A run that takes
// longer than TimeoutSeconds (0: no limit) is killed and exits 124, so that a
// tool that hangs fails its test instead of holding it. StdinFile, when
// given, is the file its standard input reads (else /dev/null).
TToolRun RunTool(const std::vector<std::string>& args, const std::string& cwd = ".", const std::string& StdoutRedirect = "",
                 int TimeoutSeconds = 0, const std::string& StdinFile = "");

// How many times the processor time of Load grows from the file that
// Make(1) makes to the one of twice the work that Make(2) makes (the least
// of a few loads each), so that a test can tell work linear in the file's
// size (about 2) from quadratic work (about 4) without a time limit.
double LoadGrowth(const std::function<std::vector<uint8_t>(int Scale)>& Make,
                  const std::function<void(const std::string& File)>& Load);

// Folder of the project's committed test data (tests/data).
std::string TestDataDir();
