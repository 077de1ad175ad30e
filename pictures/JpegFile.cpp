// JPEG files through libjpeg-turbo. The library's error exit jumps back to
// the setjmp of EncodeJpeg's inner call, which keeps no object with a
// destructor alive across the library's calls.

#include "JpegFile.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace {

struct TJpegError {
    jpeg_error_mgr Manager;
    std::jmp_buf Jump;
    char Message[JMSG_LENGTH_MAX] = {};
};

void OnErrorExit(j_common_ptr Info)
{
    auto* error = reinterpret_cast<TJpegError*>(Info->err);
    Info->err->format_message(Info, error->Message);
    std::longjmp(error->Jump, 1);
}

// The library's warnings are about reading; a writer has none worth a line.
void OnMessage(j_common_ptr) {}

struct TCompression {
    jpeg_compress_struct Info{};
    TJpegError Error;
    unsigned char* Buffer = nullptr;
    unsigned long Size = 0;
    ~TCompression()
    {
        jpeg_destroy_compress(&Info);
        std::free(Buffer);
    }
};

bool Compress(TCompression& C, int Width, int Height, const std::function<const uint8_t*(int Y)>& RowOf, int Quality)
{
    C.Info.err = jpeg_std_error(&C.Error.Manager);
    C.Error.Manager.error_exit = OnErrorExit;
    C.Error.Manager.output_message = OnMessage;
    if (setjmp(C.Error.Jump))
        return false;
    jpeg_create_compress(&C.Info);
    jpeg_mem_dest(&C.Info, &C.Buffer, &C.Size);
    C.Info.image_width = JDIMENSION(Width);
    C.Info.image_height = JDIMENSION(Height);
    C.Info.input_components = 3;
    C.Info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&C.Info);
    C.Info.density_unit = 1;
    C.Info.X_density = 72;
    C.Info.Y_density = 72;
    jpeg_set_quality(&C.Info, Quality, TRUE);
    jpeg_start_compress(&C.Info, TRUE);
    for (int y = 0; y < Height; ++y) {
        JSAMPROW row = const_cast<JSAMPROW>(RowOf(y));
        jpeg_write_scanlines(&C.Info, &row, 1);
    }
    jpeg_finish_compress(&C.Info);
    return true;
}

} // namespace

std::string EncodeJpeg(int Width, int Height, const std::function<const uint8_t*(int Y)>& RowOf, std::string& Bytes,
                       int Quality)
{
    Bytes.clear();
    if (Width < 1 || Height < 1 || Width > 65500 || Height > 65500)
        return "a JPEG picture is 1 to 65,500 pixels a side, not " + std::to_string(Width) + " x " +
               std::to_string(Height);
    TCompression c;
    if (!Compress(c, Width, Height, RowOf, Quality))
        return c.Error.Message;
    Bytes.assign(reinterpret_cast<const char*>(c.Buffer), c.Size);
    return {};
}
