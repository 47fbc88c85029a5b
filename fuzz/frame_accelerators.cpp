// The accelerator tables the main frame reads: a table is all of its rows
// or nothing, never more rows than the bound, every row a known key and a
// command id from 1 to 65535.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/views/KtFrameRules.h"
#include "fuzz/support/FuzzSeeds.h"

std::vector<std::string> VerdigoFuzzSeeds()
{
    return {
        "# keys\nCadEditTest\tCtrl+C\t0xE122\nCadEditTest\tShift+Insert\t0xE125\n",
        "CadEditTest\tAlt+Backspace\t57643\r\nCadEditTest\tDelete\t0xE120",
        "CadEditTest\tCtrl+Shift+F12\t1\nOther\tF5\t328\n",
        "CadEditTest\tCtrl+Ctrl+C\t1\n",
        "CadEditTest\tC\t65536\n",
        "CadEditTest\tC\n",
        "CadEditTest\t+\t1\n",
        std::string("CadEditTest\tC\t1\0\n", 17),
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto rows = KtParseAcceleratorTable(text, "CadEditTest");
    if (!rows)
        return 0;
    if (rows->size() > kMaxAccelerators)
        std::abort();
    for (const KtAccelerator& row : *rows) {
        if (row.key == 0 || row.id < 1 || row.id > 65535)
            std::abort();
        if (!KtAcceleratorMatches(*rows, row.key, row.ctrl, row.shift, row.alt))
            std::abort();
    }
    return 0;
}
