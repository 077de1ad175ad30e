#pragma once
// Where rpg-tool's commands write. Standard output goes through checked
// writes, an output file is replaced whole or not at all, and no output may be
// a file that the command reads.

#include <cstddef>
#include <functional>
#include <string>

// Records a file the command reads, so that no output may replace it.
void AddInput(const std::string& FileName);
// Raises TToolError when FileName names one of the inputs recorded so far,
// through any path or link ("-" is checked as standard output).
void RefuseInput(const std::string& FileName);

// Prints "rpg-tool: warning: Message" on standard error; the command goes on.
void Warn(const std::string& Message);

// Writes to standard output; raises TToolError when the write fails or when
// standard output is a file the command reads.
void WriteStdout(const void* Data, size_t Size);
void PrintStdout(const std::string& Text);
// Flushes and closes standard output at exit; false, with Error set, when
// what was written could not all be delivered.
bool FinishStdout(std::string& Error);

// Makes Data the whole content of FileName, "-" meaning standard output,
// after checking that FileName is not an input. A regular file is written
// under a temporary name beside it and renamed over it, so a failure leaves
// the file that was there; a link is followed and stays a link. Raises
// TToolError when it cannot.
void WriteOutputFile(const std::string& FileName, const std::string& Data);

// Has Write make FileName with one of the core's writers, which write files:
// "-" (standard output) is written to a file of a temporary folder and copied
// out. Checks FileName as WriteOutputFile does; the core's errors become
// TToolError naming FileName, never the temporary file.
void WriteRecordOutput(const std::string& FileName, const std::function<void(const std::string& File)>& Write);

// An output written piece by piece, with the guarantees of WriteOutputFile:
// Commit puts the whole in place; an output never committed leaves the file
// that was there.
class TOutputFile {
public:
    // Checks FileName as WriteOutputFile does and opens the temporary file;
    // raises TToolError when it cannot.
    explicit TOutputFile(const std::string& FileName);
    ~TOutputFile();
    TOutputFile(const TOutputFile&) = delete;
    TOutputFile& operator=(const TOutputFile&) = delete;

    // Appends Size bytes; false once a write has failed (Commit then raises).
    bool Write(const void* Data, size_t Size);
    // Puts the output in place; raises TToolError when any of it could not be written.
    void Commit();

private:
    std::string FFileName;
    std::string FTarget;
    std::string FTemporary; // empty when written in place or to standard output
    int FFd = -1;
    bool FStdout = false;
    unsigned FMode = 0;
    int FError = 0;
};
