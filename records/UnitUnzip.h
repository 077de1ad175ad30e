#pragma once
// ZIP archive reader and the record module's archive fallback.

#include <string>

// Opens the top-level entry of ArchiveFileName whose name equals the file-name
// part of FileName (ignoring case) as the record module's read file.
bool ArchiveFallback(const std::string& FileName);
