// Implode and reduce streams written here token by token, for what the real
// archives do not show: the two implode variants no known program wrote
// (8 KiB with two trees, 4 KiB with three), the longest lengths and
// distances, and copies from before the start of the data.

#include <gtest/gtest.h>

#include "TestFiles.h"
#include "TestZip.h"
#include "UnitUnzip.h"

namespace {

// Bits least significant first, as the old methods store them.
class TBitWriter {
public:
    void Put(uint32_t Value, unsigned Count)
    {
        for (unsigned i = 0; i < Count; ++i) {
            if (FCount % 8 == 0)
                FBytes.push_back(0);
            FBytes.back() |= uint8_t(((Value >> i) & 1) << (FCount % 8));
            ++FCount;
        }
    }
    // A Shannon-Fano code: its most significant bit comes first.
    void PutCode(uint32_t Code, unsigned Length)
    {
        for (unsigned b = Length; b-- > 0;)
            Put((Code >> b) & 1, 1);
    }
    const std::vector<uint8_t>& Bytes() const { return FBytes; }

private:
    std::vector<uint8_t> FBytes;
    unsigned FCount = 0;
};

struct TToken {
    unsigned Distance; // 0 for a literal
    unsigned Value;    // the literal, or the length
};

// The bytes the tokens stand for; copies from before the start give zeros.
std::vector<uint8_t> Expand(const std::vector<TToken>& tokens)
{
    std::vector<uint8_t> out;
    for (const TToken& t : tokens) {
        if (t.Distance == 0) {
            out.push_back(uint8_t(t.Value));
            continue;
        }
        for (unsigned i = 0; i < t.Value; ++i)
            out.push_back(out.size() >= t.Distance ? out[out.size() - t.Distance] : 0);
    }
    return out;
}

std::vector<TToken> SampleTokens(unsigned minMatch, unsigned longest, unsigned farthest)
{
    std::vector<TToken> t = {
        {farthest, minMatch + 2},          // all before the start
        {0, 'A'}, {0, 'B'}, {0, 'C'},
        {3, minMatch + 10},                // overlaps itself
        {1, longest},                      // the longest copy
        {0, 'Z'},
        {2, minMatch + 63},                // first length with an extra byte
        {5, minMatch + 62},
    };
    uint32_t x = 5;
    for (int i = 0; i < 9000; ++i) {
        x = x * 1103515245u + 12345u;
        t.push_back({0, (x >> 16) & 0xFF});
    }
    t.push_back({farthest, 40});
    t.push_back({farthest - 1, minMatch});
    t.push_back({1000, 100});
    return t;
}

// An imploded stream of the tokens, with trees of equal code lengths: the
// N codes of a tree of length L are then N - 1 down to 0, in symbol order.
std::vector<uint8_t> Implode(const std::vector<TToken>& tokens, bool largeDictionary, bool threeTrees)
{
    TBitWriter w;
    auto tree = [&](unsigned symbols, unsigned length) {
        w.Put(symbols / 16 - 1, 8);
        for (unsigned i = 0; i < symbols / 16; ++i)
            w.Put(15 << 4 | (length - 1), 8);
    };
    if (threeTrees)
        tree(256, 8);
    tree(64, 6);
    tree(64, 6);
    const unsigned minMatch = threeTrees ? 3 : 2;
    const unsigned lowBits = largeDictionary ? 7 : 6;
    for (const TToken& t : tokens) {
        if (t.Distance == 0) {
            w.Put(1, 1);
            if (threeTrees)
                w.PutCode(255 - t.Value, 8);
            else
                w.Put(t.Value, 8);
            continue;
        }
        const unsigned d = t.Distance - 1;
        const unsigned l = t.Value - minMatch;
        w.Put(0, 1);
        w.Put(d & ((1u << lowBits) - 1), lowBits);
        w.PutCode(63 - (d >> lowBits), 6);
        w.PutCode(63 - std::min(l, 63u), 6);
        if (l >= 63)
            w.Put(l - 63, 8);
    }
    return w.Bytes();
}

// Stores the entry in an archive and extracts it.
std::vector<uint8_t> RoundTrip(uint16_t method, uint16_t flags, const std::vector<uint8_t>& compressed,
                               const std::vector<uint8_t>& content, int& code)
{
    TScratchDir dir;
    TTestZip zip;
    TTestZipEntry& e = zip.Add("made", content, method);
    e.Compressed = compressed;
    e.Flags = flags;
    WriteFileBytes(dir.File("t.zip"), zip.Build());
    std::vector<uint8_t> out(content.size());
    int32_t size = int32_t(out.size());
    code = ExtractToMemory(dir.File("t.zip"), out.data(), size, 0);
    out.resize(size_t(size));
    return out;
}

TEST(ZipDecoders, EveryImplodeVariantDecodesItsTokens)
{
    for (bool large : {false, true}) {
        for (bool three : {false, true}) {
            SCOPED_TRACE(testing::Message() << (large ? "8K" : "4K") << (three ? " 3 trees" : " 2 trees"));
            const unsigned minMatch = three ? 3 : 2;
            const std::vector<TToken> tokens = SampleTokens(minMatch, minMatch + 63 + 255, large ? 8192 : 4096);
            const std::vector<uint8_t> content = Expand(tokens);
            const uint16_t flags = uint16_t((large ? 2 : 0) | (three ? 4 : 0));
            int code = -1;
            const std::vector<uint8_t> out = RoundTrip(6, flags, Implode(tokens, large, three), content, code);
            EXPECT_EQ(code, 0);
            EXPECT_EQ(out, content);
        }
    }
}

TEST(ZipDecoders, ImplodeTreesThatAreNoCodeAreRefused)
{
    // Tree byte counts and lengths that overfill the code space or leave
    // symbols without a length.
    const std::vector<std::vector<uint8_t>> trees = {
        {0x03, 0xF0, 0xF0, 0xF0, 0xF0},       // 64 codes of 1 bit
        {0x02, 0xF5, 0xF5, 0xF5},             // 48 of the 64 lengths
        {0x04, 0xF5, 0xF5, 0xF5, 0xF5, 0x05}, // 65 lengths
    };
    for (const auto& tree : trees) {
        std::vector<uint8_t> stream = tree;
        stream.insert(stream.end(), {0x03, 0xF5, 0xF5, 0xF5, 0xF5, 0, 0, 0, 0});
        int code = -1;
        RoundTrip(6, 0, stream, std::vector<uint8_t>(10, 'x'), code);
        EXPECT_EQ(code, 4);
    }
}

// A reduced stream with empty follower sets, so that every byte of the run
// stage is stored as it is, from the tokens of compression Factor.
std::vector<uint8_t> Reduce(const std::vector<TToken>& tokens, unsigned factor)
{
    TBitWriter w;
    for (int j = 0; j < 256; ++j)
        w.Put(0, 6);
    const unsigned mask = 0xFFu >> factor;
    for (const TToken& t : tokens) {
        if (t.Distance == 0) {
            w.Put(t.Value, 8);
            if (t.Value == 144)
                w.Put(0, 8);
            continue;
        }
        const unsigned d = t.Distance - 1;
        const unsigned l = t.Value - 3;
        const unsigned high = (d >> 8) << (8 - factor);
        w.Put(144, 8);
        if (l < mask) {
            w.Put(high | l, 8);
        } else {
            w.Put(high | mask, 8);
            w.Put(l - mask, 8);
        }
        w.Put(d & 0xFF, 8);
    }
    return w.Bytes();
}

TEST(ZipDecoders, EveryReduceFactorDecodesItsRuns)
{
    for (unsigned factor = 1; factor <= 4; ++factor) {
        SCOPED_TRACE(factor);
        const unsigned mask = 0xFFu >> factor;
        const unsigned farthest = 256u << factor;
        std::vector<TToken> tokens = {
            {300, 5},                 // before the start
            {0, 'A'}, {0, 144}, {0, 144}, {0, 'B'},
            {4, mask + 3},            // first length with an extra byte
            {1, mask + 3 + 255},      // the longest copy
            {2, mask + 2},
        };
        uint32_t x = factor;
        for (int i = 0; i < 5000; ++i) {
            x = x * 1103515245u + 12345u;
            tokens.push_back({0, (x >> 16) & 0xFF});
        }
        tokens.push_back({farthest, 20});
        tokens.push_back({257, 3});
        const std::vector<uint8_t> content = Expand(tokens);
        int code = -1;
        const std::vector<uint8_t> out = RoundTrip(uint16_t(1 + factor), 0, Reduce(tokens, factor), content, code);
        EXPECT_EQ(code, 0);
        EXPECT_EQ(out, content);
    }
}

} // namespace
