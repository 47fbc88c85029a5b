// The legend's remembered column order, a text of the catalogue's defaults,
// under any bytes: the order holds at most nine ids 0-8 in its first slots
// and empty slots after them, a column is shown exactly when the order holds
// it, and the order's text read again gives the same order.
#include "fuzz/support/FuzzSeeds.h"
#include "planner/commands/LvLegend.h"

#include <algorithm>
#include <cstdlib>
#include <string>

std::vector<std::string> VerdigoFuzzSeeds()
{
    std::string nines = "9";
    for (int i = 1; i < 100; ++i)
        nines += ", 9";
    return { "0, 1, 3, 6, 7", "3, 0, 7", "-1", "3,abc", nines, "", ",", "0,,1", " 8 , 2", "99999999999999999999",
        "0, 1, 2, 3, 4, 5, 6, 7, 8, 0, 1", "4\t,5", std::string("3\0, 4", 5), "+2", "1e3, 2" };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    LegendOptions options;
    LvLegend legend(nullptr, nullptr);
    legend.SetOptions(&options);
    legend.LoadColumnOrder(text);
    const auto order = legend.ColumnOrder();
    bool ended = false;
    for (int id : order) {
        if (id < 0 || id > LvLegend::kColumnEmpty)
            std::abort();
        if (id == LvLegend::kColumnEmpty)
            ended = true;
        else if (ended)
            std::abort();
    }
    for (int id = 0; id < LegendOptions::kColumns; ++id)
        if (options.showColumn[size_t(id)] != (std::find(order.begin(), order.end(), id) != order.end()))
            std::abort();
    if (legend.NameMode() < 0 || legend.NameMode() > 2)
        std::abort();
    LegendOptions again;
    LvLegend reread(nullptr, nullptr);
    reread.SetOptions(&again);
    reread.LoadColumnOrder(legend.ColumnOrderText());
    if (reread.ColumnOrder() != order)
        std::abort();
    return 0;
}
