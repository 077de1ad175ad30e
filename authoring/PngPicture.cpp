#include "PngPicture.h"

#include <QFile>
#include <QSaveFile>

std::string ReadPngPicture(const std::string& FileName, TPngPicture& Picture)
{
    Picture = TPngPicture();
    QFile file(QString::fromStdString(FileName));
    if (!file.open(QIODevice::ReadOnly))
        return file.errorString().toStdString();
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return file.errorString().toStdString();
    return DecodePng(bytes.constData(), size_t(bytes.size()), Picture);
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
    if (file.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size()) || !file.commit())
        return file.errorString().toStdString();
    return {};
}
