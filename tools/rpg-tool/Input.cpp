#include "Input.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Command.h"
#include "UnitDivers.h"

namespace {

// Appends all the descriptor holds to Bytes; false with errno set when a read fails.
bool ReadAll(int Fd, std::string& Bytes)
{
    char chunk[65536];
    for (;;) {
        const ssize_t n = ::read(Fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        Bytes.append(chunk, size_t(n));
    }
}

const std::string& StandardInput()
{
    static bool read = false;
    static std::string bytes;
    if (read)
        return bytes;
    if (!ReadAll(STDIN_FILENO, bytes))
        throw TToolError{std::string("cannot read: ") + std::strerror(errno), ExitUsage, "standard input"};
    read = true;
    return bytes;
}

} // namespace

std::string Shown(const std::string& FileName)
{
    return FileName == "-" ? "standard input" : FileName;
}

std::string ReadInputText(const std::string& FileName)
{
    if (FileName == "-")
        return StandardInput();
    auto cannot = [&](const char* Why) { return TToolError{std::string("cannot read: ") + Why, ExitUsage, FileName}; };
    // Opened without waiting for a writer, so that a pipe is refused at once.
    const int fd = ::open(FileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        throw cannot(std::strerror(errno));
    struct TClose {
        int Fd;
        ~TClose() { ::close(Fd); }
    } closer{fd};
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        throw cannot(std::strerror(errno));
    if (!S_ISREG(info.st_mode))
        throw cannot("not a regular file");
    std::string text;
    text.reserve(size_t(info.st_size));
    if (!ReadAll(fd, text))
        throw cannot(std::strerror(errno));
    return text;
}

void GiveStandardInput(const std::string& FileName)
{
    if (FileName != "-")
        return;
    const std::string& bytes = StandardInput();
    SetRecordFileData(FileName, std::vector<uint8_t>(bytes.begin(), bytes.end()));
}
