#pragma once
// JPEG files written through libjpeg-turbo, from the whole picture as rows
// of 8-bit r, g, b triplets: baseline, quality 75 unless told otherwise, 72
// dots an inch. The library's errors come back as text; nothing is printed.

#include <cstdint>
#include <functional>
#include <string>

constexpr int DefaultJpegQuality = 75;

// Encodes a Width x Height picture whose row y RowOf(y) gives; Bytes gets the
// file. An empty string on success, else what went wrong.
std::string EncodeJpeg(int Width, int Height, const std::function<const uint8_t*(int Y)>& RowOf, std::string& Bytes,
                       int Quality = DefaultJpegQuality);
