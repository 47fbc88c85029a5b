// The delimited data file under any bytes, in both modes: a read ends (never
// loops), a refused read leaves an error text, and an accepted one has no
// more rows than lines and every cell it counts can be fetched.
#include "fuzz/support/FuzzSeeds.h"
#include "platform/CDelimitedDataFile.h"
#include "platform/CParseFile.h"

#include <algorithm>
#include <cstdlib>
#include <string>

std::vector<std::string> VerdigoFuzzSeeds()
{
    return {
        "x,y\r\n1,2\r\n3,4\r\n",
        " \r\n[ BottomTexture ]\r\nPath = \"g_Bottom.png\"\r\nWidth = 640\r\nHeight = 480\r\n \r\n",
        "[ BottomTexture ]\r\nPath = \"plan.png\"\r\nWidth = 10\r\n\r\n[ ObjectTexture ]\r\nObjectCount = 1\r\n\r\nPath = \"c:\\\\a.png\"\r\n",
        "a,b,c\r\n1,2,3\r\n1,2\r\n",
        std::string("h\r\na\0b\r\nc", 10),
        "h\ra\rb\r",
        std::string(3000, ',') + "\n\n" + std::string(3000, ',') + "\n",
        "n\n 12abc\n-\n+\n1e400\nnan\n",
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::size_t lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
    for (const std::uint32_t flags : {RF_READ_AS_DOUBLE, READ_AS_STRING}) {
        CParseFile file;
        file.SetReadFlags(flags);
        if (!file.ReadText(text)) {
            if (file.GetLastError().empty())
                std::abort();
            continue;
        }
        if (!file.GetLastError().empty() || file.GetNumberOfVariables() < 1)
            std::abort();
        if (static_cast<std::size_t>(file.GetNumberOfSamples()) >= lines)
            std::abort();
        for (int v = 0; v < file.GetNumberOfVariables(); ++v) {
            const int rows = file.GetRowCount(v);
            for (int r = 0; r < rows; ++r) {
                std::string cell;
                if (flags == READ_AS_STRING ? file.GetString(v, r, cell) < 0 : !file.SampleText(v, r, cell))
                    std::abort();
                if (cell.size() > CDelimitedDataFile::kMaxLineLength)
                    std::abort();
            }
        }
        static_cast<void>(file.WriteText());
    }
    return 0;
}
