// rpg-tool records FILE: the raw records of any tagged record file.

#include <cstdio>

#include "Command.h"
#include "Input.h"
#include "Messages.h"
#include "JsonWriter.h"
#include "Output.h"
#include "UnitDivers.h"

namespace {

std::vector<uint8_t> ReadWholeRecordFile(const std::string& fileName)
{
    GiveStandardInput(fileName);
    bool opened = false;
    try {
        opened = OpenRecordFile(fileName);
    } catch (const ERecordError& e) {
        throw FileError(Shown(fileName), e, ExitUsage);
    }
    if (!opened)
        throw TToolError{"cannot read: No such file or directory", ExitUsage, fileName};
    std::vector<uint8_t> data(RecordStream()->Memory(), RecordStream()->Memory() + RecordStream()->Size());
    CloseRecordFile();
    return data;
}

std::string Hex(const uint8_t* p, size_t n)
{
    static const char digits[] = "0123456789abcdef";
    const size_t shown = n > 64 ? 64 : n;
    std::string s;
    for (size_t i = 0; i < shown; ++i) {
        s += digits[p[i] >> 4];
        s += digits[p[i] & 15];
    }
    if (n > 64)
        s += "...";
    return s;
}

uint32_t Le32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

int RunRecords(const TArgs& args)
{
    const std::vector<std::string>& files = args.Files(1, "records needs one FILE");
    AddInput(files[0]);
    const std::vector<uint8_t> data = ReadWholeRecordFile(files[0]);
    const uint64_t size = data.size();
    uint64_t p = 0;
    TJsonWriter json;
    auto line = [&] {
        PrintStdout(json.Text() + "\n");
        json.Clear();
    };
    auto truncated = [&] {
        json.BeginObject().Key("kind").Utf8("truncated").Key("offset").Int((long long)p).EndObject();
        line();
        return 1;
    };
    while (p < size) {
        const uint8_t* r = data.data() + p;
        const std::string_view rest(reinterpret_cast<const char*>(r), size - p);
        if (r[0] == 0) {
            if (rest.size() < 2 || rest.size() < 2u + r[1])
                return truncated();
            const uint8_t n = r[1];
            json.BeginObject().Key("kind").Utf8("section").Key("offset").Int((long long)p)
                .Key("name").String(std::string(rest.substr(2, n))).EndObject();
            line();
            p += 2 + n;
            continue;
        }
        // Any other marker is read as a field, as the reader steps over it.
        if (rest.size() < 6)
            return truncated();
        const uint64_t s = Le32(r + 1);
        const uint8_t n = r[5];
        if (5 + s > rest.size() || 10u + n > rest.size())
            return truncated();
        const uint64_t d = Le32(r + 6 + n);
        if (10 + n + d > rest.size())
            return truncated();
        json.BeginObject().Key("kind").Utf8("field").Key("offset").Int((long long)p)
            .Key("name").String(std::string(rest.substr(6, n))).Key("size").Int((long long)d)
            .Key("hex").Utf8(Hex(r + 10 + n, size_t(d))).EndObject();
        line();
        p += 5 + s;
    }
    return ExitOk;
}

TCommandRegistration registration({
    "records", "FILE", "lists the raw records of any tagged record file, as JSON Lines",
    "Lists the raw records of any tagged record file, one JSON object per line: "
    "{\"kind\":\"section\",\"offset\":N,\"name\":\"SCE\"} for a section and "
    "{\"kind\":\"field\",\"offset\":N,\"name\":\"LIB\",\"size\":D,\"hex\":\"3f3f\"} for a field, with the hex "
    "of its data bytes in lower case (the first 64 bytes followed by ... for longer data). Names are shown as "
    "stored.\n\n"
    "A record that runs past the end of the file prints {\"kind\":\"truncated\",\"offset\":N} as its last line.",
    {},
    {{0, "every record was listed"},
     {1, "a record runs past the end of the file"},
     {2, "bad arguments, or the file cannot be read"}},
    RunRecords});

} // namespace
