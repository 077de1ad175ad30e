#include "ZipDecoders.h"

#include <zlib.h>

namespace {

// Owns a raw-Deflate zlib stream.
struct TInflater {
    z_stream Stream{};
    bool Ready = false;
    TInflater() { Ready = inflateInit2(&Stream, -MAX_WBITS) == Z_OK; }
    ~TInflater()
    {
        if (Ready)
            inflateEnd(&Stream);
    }
};

// Output is produced straight into the destination in pieces of this size,
// large enough that zlib's per-call window bookkeeping stays small and small
// enough that each piece is still in cache when its CRC is taken.
constexpr size_t Piece = size_t(1) << 20;

} // namespace

TZipStatus Inflate(TZipInput& Input, TZipWriter& Writer)
{
    TInflater inflater;
    if (!inflater.Ready)
        return TZipStatus::Malformed;
    z_stream& z = inflater.Stream;
    uint8_t probe[1];
    for (;;) {
        if (Input.Available() == 0)
            Input.Fill();
        size_t room = 0;
        uint8_t* out = Writer.Room(Piece, room);
        const bool probing = room == 0;
        if (probing) {
            // The destination is full: one more byte tells whether the entry
            // goes on (stop, as the caller asked for less) or ends here.
            out = probe;
            room = sizeof probe;
        }
        const size_t inBefore = Input.Available();
        z.next_in = const_cast<Bytef*>(Input.Data());
        z.avail_in = uInt(inBefore);
        z.next_out = out;
        z.avail_out = uInt(room);
        const int r = inflate(&z, Z_NO_FLUSH);
        const size_t used = inBefore - z.avail_in;
        const size_t produced = room - z.avail_out;
        Input.Consume(used);
        if (probing) {
            if (produced > 0) {
                Writer.SetFull();
                return TZipStatus::Done;
            }
        } else if (produced > 0) {
            Writer.Commit(out, produced);
        }
        if (r == Z_STREAM_END)
            return TZipStatus::Done;
        if (r != Z_OK && r != Z_BUF_ERROR)
            return TZipStatus::Malformed;
        if (used == 0 && produced == 0) {
            // No progress with room to write: zlib wants input there is not.
            return Input.Available() == 0 ? TZipStatus::InputEnded : TZipStatus::Malformed;
        }
    }
}
