#include "TestFiles.h"

#include <algorithm>
#include <ctime>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

TScratchDir::TScratchDir()
{
    static std::atomic<int> counter{0};
    std::random_device rd;
    FPath = std::filesystem::temp_directory_path() /
            ("rpg-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" + std::to_string(rd()));
    std::filesystem::create_directories(FPath);
}

TScratchDir::~TScratchDir()
{
    std::error_code ec;
    std::filesystem::remove_all(FPath, ec);
}

TFileSizeLimit::TFileSizeLimit(uint64_t Bytes)
{
    rlimit limit {};
    if (::getrlimit(RLIMIT_FSIZE, &limit) != 0)
        throw std::runtime_error("getrlimit");
    FOldSoft = limit.rlim_cur;
    limit.rlim_cur = Bytes;
    FOldHandler = std::signal(SIGXFSZ, SIG_IGN);
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
        throw std::runtime_error("setrlimit");
}

TFileSizeLimit::~TFileSizeLimit()
{
    rlimit limit {};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = FOldSoft;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, FOldHandler);
}

std::vector<uint8_t> ReadFileBytes(const std::string& fileName)
{
    std::ifstream in(fileName, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + fileName);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void WriteFileBytes(const std::string& fileName, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + fileName);
}

const std::vector<TFileKind>& AllFileKinds()
{
    static const std::vector<TFileKind> kinds = {TFileKind::Fifo, TFileKind::Device, TFileKind::Socket,
                                                 TFileKind::Folder, TFileKind::LinkToFifo};
    return kinds;
}

const char* FileKindName(TFileKind Kind)
{
    switch (Kind) {
    case TFileKind::Fifo:
        return "FIFO";
    case TFileKind::Device:
        return "device";
    case TFileKind::Socket:
        return "socket";
    case TFileKind::Folder:
        return "folder";
    case TFileKind::LinkToFifo:
        return "link to a FIFO";
    }
    return "?";
}

void MakeFileOfKind(TFileKind Kind, const std::string& Path)
{
    auto fail = [&](const char* what) { throw std::runtime_error(std::string("cannot make ") + what + " " + Path); };
    switch (Kind) {
    case TFileKind::Fifo:
        if (::mkfifo(Path.c_str(), 0600) != 0)
            fail("a FIFO");
        break;
    case TFileKind::Device:
        if (::mknod(Path.c_str(), S_IFCHR | 0600, makedev(1, 5)) != 0 && ::symlink("/dev/zero", Path.c_str()) != 0)
            fail("a device");
        break;
    case TFileKind::Socket: {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (Path.size() >= sizeof address.sun_path)
            fail("a socket (name too long)");
        std::copy(Path.begin(), Path.end(), address.sun_path);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        const bool bound = fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
        if (fd >= 0)
            ::close(fd); // the socket file stays, with nobody listening
        if (!bound)
            fail("a socket");
        break;
    }
    case TFileKind::Folder:
        std::filesystem::create_directory(Path);
        break;
    case TFileKind::LinkToFifo:
        MakeFileOfKind(TFileKind::Fifo, Path + ".fifo");
        if (::symlink(std::filesystem::path(Path + ".fifo").filename().c_str(), Path.c_str()) != 0)
            fail("a link");
        break;
    }
}

static std::string ShellQuote(const std::string& s)
{
    std::string q = "'";
    for (char c : s) {
        if (c == '\'')
            q += "'\\''";
        else
            q += c;
    }
    return q + "'";
}

static std::string Slurp(const std::string& fileName)
{
    std::ifstream in(fileName, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TToolRun RunTool(const std::vector<std::string>& args, const std::string& cwd, const std::string& StdoutRedirect,
                 int TimeoutSeconds, const std::string& StdinFile)
{
    TScratchDir out;
    std::string cmd = "cd " + ShellQuote(cwd) + " && ";
    if (TimeoutSeconds > 0)
        cmd += "timeout -k 5 " + std::to_string(TimeoutSeconds) + " ";
    cmd += ShellQuote(RPG_TOOL_PATH);
    for (const std::string& a : args) {
        cmd += ' ';
        cmd += ShellQuote(a);
    }
    if (StdoutRedirect.empty()) {
        cmd += " >";
        cmd += ShellQuote(out.File("out"));
    } else {
        cmd += ' ';
        cmd += StdoutRedirect;
    }
    cmd += " 2>";
    cmd += ShellQuote(out.File("err"));
    cmd += " <";
    cmd += StdinFile.empty() ? std::string("/dev/null") : ShellQuote(StdinFile);
    TToolRun run;
    const int status = std::system(cmd.c_str());
    run.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.Out = Slurp(out.File("out"));
    run.Err = Slurp(out.File("err"));
    return run;
}

std::string TestDataDir()
{
    return RPG_TEST_DATA_DIR;
}

namespace {

// The processor time this thread has used, in seconds.
double ThreadSeconds()
{
    timespec t {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

} // namespace

double LoadGrowth(const std::function<std::vector<uint8_t>(int Scale)>& Make,
                  const std::function<void(const std::string& File)>& Load)
{
    TScratchDir dir;
    const std::string files[2] = {dir.File("once"), dir.File("twice")};
    for (int i = 0; i < 2; ++i)
        WriteFileBytes(files[i], Make(i + 1));
    // Processor time rather than the clock, and the best of several loads
    // of each file in a row (the heap grown to the file's needs): what other
    // programs take of the machine meanwhile does not count.
    double least[2] = {1e300, 1e300};
    for (int i = 0; i < 2; ++i)
        for (int run = 0; run < 5; ++run) {
            const double start = ThreadSeconds();
            Load(files[i]);
            least[i] = std::min(least[i], ThreadSeconds() - start);
        }
    return least[1] / std::max(least[0], 1e-9);
}
