#include "PngPicture.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QSaveFile>

#include <cstring>

#include "RegularFile.h"

namespace {

constexpr unsigned char Signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr int PaletteColourType = 3;

} // namespace

std::string ReadPngPicture(const std::string& FileName, TPngPicture& Picture)
{
    // Read as every input is: a regular file only, never past its size.
    std::vector<uint8_t> content;
    std::string failure;
    if (!ReadRegularFile(FileName, content, failure))
        return failure;
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(content.data()), qsizetype(content.size()));
    // The colour type of the header chunk, which comes first, tells a palette
    // PNG from a grey one that Qt reads into the same image formats.
    if (bytes.size() < 26 || std::memcmp(bytes.constData(), Signature, 8) != 0 ||
        std::memcmp(bytes.constData() + 12, "IHDR", 4) != 0)
        return "not a PNG file";
    const bool indexed = uint8_t(bytes[25]) == PaletteColourType;

    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer, "PNG");
    QImage image = reader.read();
    if (image.isNull())
        return reader.errorString().toStdString();
    Picture = TPngPicture();
    Picture.Width = image.width();
    Picture.Height = image.height();
    Picture.Indexed = indexed && (image.format() == QImage::Format_Indexed8 || image.format() == QImage::Format_Mono ||
                                  image.format() == QImage::Format_MonoLSB);
    const size_t w = size_t(image.width());
    if (Picture.Indexed) {
        for (QRgb c : image.colorTable())
            Picture.Palette.push_back(uint32_t(c));
        Picture.Indices.resize(w * size_t(image.height()));
        for (int y = 0; y < image.height(); ++y) {
            uint8_t* row = Picture.Indices.data() + size_t(y) * w;
            if (image.format() == QImage::Format_Indexed8)
                std::memcpy(row, image.constScanLine(y), w);
            else
                for (int x = 0; x < image.width(); ++x)
                    row[x] = uint8_t(image.pixelIndex(x, y));
        }
        return {};
    }
    image.convertTo(QImage::Format_ARGB32);
    Picture.Quads.resize(w * size_t(image.height()));
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(Picture.Quads.data() + size_t(y) * w, image.constScanLine(y), w * 4);
    return {};
}

std::string WriteIndexedPng(const std::string& FileName, int Width, int Height, const std::vector<uint8_t>& Indices,
                            const std::vector<uint32_t>& Palette)
{
    QImage image(Width, Height, QImage::Format_Indexed8);
    if (image.isNull())
        return "cannot make a picture of " + std::to_string(Width) + " x " + std::to_string(Height) + " pixels";
    QList<QRgb> table;
    for (uint32_t c : Palette)
        table.push_back(QRgb(c));
    image.setColorTable(table);
    for (int y = 0; y < Height; ++y)
        std::memcpy(image.scanLine(y), Indices.data() + size_t(y) * size_t(Width), size_t(Width));
    QSaveFile file(QString::fromStdString(FileName));
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString().toStdString();
    QImageWriter writer(&file, "PNG");
    if (!writer.write(image)) {
        file.cancelWriting();
        return writer.errorString().toStdString();
    }
    if (!file.commit())
        return file.errorString().toStdString();
    return {};
}
