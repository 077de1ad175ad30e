#include "TestFiles.h"

#include <atomic>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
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
                 const std::string& StdinFile)
{
    TScratchDir out;
    std::string cmd = "cd " + ShellQuote(cwd) + " && " + ShellQuote(RPG_TOOL_PATH);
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
