// Comma-separated files under any bytes: what reads, written and read again,
// gives the same records, and what is written is UTF-8.
#include "fuzz/support/FuzzSeeds.h"
#include "platform/PfTextCodec.h"
#include "util/shared/CCSV.h"

#include <cstdlib>
#include <string_view>

// Records are compared, not bytes, so the written text may quote or end lines differently from the
// input.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::vector<CStringArray> records = CCSV::Parse(bytes);
    const std::string written = CCSV::Write(records);
    // This holds for input that is not UTF-8 too, such as the seed with a lone 0xE9 byte.
    if (!PfTextCodec::IsValidUtf8(written))
        std::abort();
    if (CCSV::Parse(written) != records)
        std::abort();
    return 0;
}

std::vector<std::string> VerdigoFuzzSeeds()
{
    // The seed with NUL bytes passes its length, since a plain literal would stop at the first NUL
    // and leave "nul".
    return {
        "",
        "\"",
        "a,b,c\r\nd,e\r\n",
        "\"Smith, Ann\",\"said \"\"hi\"\"\",\"two\r\nlines\"\r\n",
        "a,,b,\r\n,\r\n\r\n",
        "\"'=SUM(A1)\",\"''+1 555\",'@x,-5,\"\t\"\r\n",
        "\xEF\xBB\xBFname,city\r\nCaf\xC3\xA9,Ulm",
        "Caf\xE9,\x80\x81\xFF\r\n",
        std::string("nul\0byte,\"q\0\"\r\n", 16),
        "mixed\rcr\nlf\r\ncrlf\n\r",
        "\"open field, never closed\r\nnext",
        "\"ab\"cd,\"\"\"\",\"\"\r\n",
        std::string(1000, ','),
    };
}

std::vector<VerdigoFuzzLargeInput> VerdigoFuzzLargeInputs()
{
    // A million commas make one record of 1,000,001 empty fields.
    return {
        {"million_commas", [] { return std::string(1000000, ',') + "\r\n"; }},
        {"megabyte_lines",
         [] {
             std::string out;
             // Each line is 2 MiB plus 5 bytes, one field quoted and one plain, about 16 MiB in
             // all.
             for (int i = 0; i < 8; ++i)
                 out += "\"" + std::string(1 << 20, 'x') + "\"," + std::string(1 << 20, 'y') + "\r\n";
             return out;
         }},
        {"many_short_records",
         [] {
             std::string out;
             // The line end inside quotes belongs to its field, so 400,000 line ends give 200,000
             // records.
             for (int i = 0; i < 200000; ++i)
                 out += "\"a\"\"b\",=c,\"d\r\ne\",'+f\r\n";
             return out;
         }},
    };
}
