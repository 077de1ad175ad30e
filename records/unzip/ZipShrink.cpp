// Method 1, shrinking: dynamic LZW whose code size (9 to 13 bits) grows only
// when the compressor says so (code 256 then 1), and whose table is not
// emptied when full but pruned of its leaves (code 256 then 2), the freed
// codes being reused lowest first.

#include "ZipDecoders.h"

#include <vector>

namespace {

constexpr unsigned Control = 256;
constexpr unsigned FirstDynamic = 257;
constexpr unsigned TableSize = 8192;
constexpr unsigned MinCodeSize = 9;
constexpr unsigned MaxCodeSize = 13;

class TUnshrinker {
public:
    TUnshrinker(TZipInput& Input, TZipWindow& Window)
        : FBits(Input), FWindow(Window), FPrefix(TableSize), FSuffix(TableSize), FFirst(TableSize),
          FFree(TableSize, false), FStack(TableSize)
    {
        for (unsigned c = 0; c < 256; ++c) {
            FSuffix[c] = uint8_t(c);
            FFirst[c] = uint8_t(c);
        }
        for (unsigned c = FirstDynamic; c < TableSize; ++c)
            FFree[c] = true;
    }

    TZipStatus Run();

private:
    // Puts the string of Code on the stack from Base up, last byte first;
    // Base plus its length, or 0 when the chain loops. A partial clear can
    // free the previous code just before a new code is made on it: the chain
    // then runs through the freed code's old contents, which stay in place
    // until the code is reused.
    unsigned Expand(unsigned Code, unsigned Base);
    void PartialClear();
    void FindFreeCode(unsigned From);

    TZipBitReader FBits;
    TZipWindow& FWindow;
    std::vector<uint16_t> FPrefix;
    std::vector<uint8_t> FSuffix;
    std::vector<uint8_t> FFirst;   // first byte of each code's string
    std::vector<bool> FFree;       // dynamic codes not in the table
    std::vector<uint8_t> FStack;
    unsigned FFreeCode = FirstDynamic; // lowest free code, TableSize when full
};

unsigned TUnshrinker::Expand(unsigned Code, unsigned Base)
{
    unsigned n = Base;
    while (Code >= FirstDynamic) {
        if (n == TableSize - 1)
            return 0;
        FStack[n++] = FSuffix[Code];
        Code = FPrefix[Code];
    }
    if (Code == Control)
        return 0;
    FStack[n++] = uint8_t(Code);
    return n;
}

void TUnshrinker::PartialClear()
{
    std::vector<bool> parent(TableSize, false);
    for (unsigned c = FirstDynamic; c < TableSize; ++c)
        if (!FFree[c])
            parent[FPrefix[c]] = true;
    for (unsigned c = FirstDynamic; c < TableSize; ++c)
        if (!parent[c])
            FFree[c] = true;
    FindFreeCode(FirstDynamic);
}

void TUnshrinker::FindFreeCode(unsigned From)
{
    FFreeCode = From;
    while (FFreeCode < TableSize && !FFree[FFreeCode])
        ++FFreeCode;
}

TZipStatus TUnshrinker::Run()
{
    unsigned codeSize = MinCodeSize;
    int previous = -1;
    while (!FWindow.Done()) {
        uint32_t code;
        if (!FBits.Read(codeSize, code))
            return TZipStatus::InputEnded;
        if (code == Control) {
            uint32_t command;
            if (!FBits.Read(codeSize, command))
                return TZipStatus::InputEnded;
            if (command == 1) {
                if (codeSize < MaxCodeSize)
                    ++codeSize;
            } else if (command == 2) {
                PartialClear();
            } else {
                return TZipStatus::Malformed;
            }
            continue;
        }
        if (previous < 0) {
            if (code > 255)
                return TZipStatus::Malformed;
            FWindow.Put(uint8_t(code));
            previous = int(code);
            continue;
        }
        unsigned length;
        uint8_t first;
        if (code >= FirstDynamic && FFree[code]) {
            // The code the table is about to get: the previous string
            // followed by its own first byte.
            if (code != FFreeCode)
                return TZipStatus::Malformed;
            first = FFirst[previous];
            FStack[0] = first;
            length = Expand(unsigned(previous), 1);
            if (length == 0)
                return TZipStatus::Malformed;
        } else {
            length = Expand(code, 0);
            if (length == 0)
                return TZipStatus::Malformed;
            first = FStack[length - 1];
        }
        if (FFreeCode < TableSize) {
            FPrefix[FFreeCode] = uint16_t(previous);
            FSuffix[FFreeCode] = first;
            FFirst[FFreeCode] = FFirst[previous];
            FFree[FFreeCode] = false;
            FindFreeCode(FFreeCode + 1);
        }
        while (length > 0)
            FWindow.Put(FStack[--length]);
        previous = int(code);
    }
    return TZipStatus::Done;
}

} // namespace

TZipStatus Unshrink(TZipInput& Input, TZipWindow& Window)
{
    TUnshrinker unshrinker(Input, Window);
    return unshrinker.Run();
}
