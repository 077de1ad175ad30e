#include "PngPicture.h"

#include <QSaveFile>

#include "RegularFile.h"

std::string ReadPngPicture(const std::string& FileName, TPngPicture& Picture)
{
    Picture = TPngPicture();
    // Read as every input is: a regular file only, never past its size.
    std::vector<uint8_t> content;
    std::string failure;
    if (!ReadRegularFile(FileName, content, failure))
        return failure;
    return DecodePng(content.data(), content.size(), Picture);
}

std::string WriteIndexedPng(const std::string& FileName, int Width, int Height, const std::vector<uint8_t>& Indices,
                            const std::vector<uint32_t>& Palette)
{
    std::string bytes;
    const std::string error = EncodeIndexedPng(Width, Height, Indices, Palette, bytes);
    if (!error.empty())
        return error;
    QSaveFile file(QString::fromStdString(FileName));
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString().toStdString();
    // commit() does not look at how the last buffered bytes were written:
    // flushed first, so that a full disk leaves no cut picture in place.
    if (file.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size()) || !file.flush() || !file.commit())
        return file.errorString().toStdString();
    return {};
}
