// The Symbol Explorer's stored settings, texts the user's settings file
// holds: a rectangle is four integers with an extent whose sides fit an int,
// a splitter applies only above 25 and, applied to any layout, leaves the
// list its right edge and the trees no wider than before, and a style is one
// of four.
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/symbols/KtSymExp.h"
#include "fuzz/support/FuzzSeeds.h"

std::vector<std::string> VerdigoFuzzSeeds()
{
    return {
        "0 0",
        "10 20 400 300",
        "a b",
        "-2147483648 0 2147483647 10",
        "2147483647",
        "-5",
        "25",
        "26",
        "7",
        "-1",
        "2",
        std::string("1 2\0 3 4", 8),
        std::string(300, '9'),
        "\t1\t2\t3\t4\t",
        "+5 -0 0x10 1e3",
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const auto rect = KtSymExpParseRectangle(text)) {
        const long long width = static_cast<long long>(rect->right) - rect->left;
        const long long height = static_cast<long long>(rect->bottom) - rect->top;
        if (width <= 0 || height <= 0 || width > INT_MAX || height > INT_MAX)
            std::abort();
    }
    if (const auto splitter = KtSymExpSplitterToApply(text)) {
        if (*splitter <= 25)
            std::abort();
        KtSymExpLayout layout;
        layout.tree = {6, 40, 180, 260};
        layout.list = {184, 40, 470, 260};
        KtSymExpApplySplitter(layout, *splitter);
        if (layout.list.right != 470 || layout.tree.left != 6 || layout.tree.right < layout.tree.left
            || layout.list.left - layout.tree.right != 4 || layout.list.left > 470)
            std::abort();
    }
    const int style = KtSymExpParseStyle(text);
    if (style < 0 || style > 3)
        std::abort();
    const int button = KtSymExpStyleButton(style);
    if (button != 0 && KtSymExpStyleOfButton(button) != style)
        std::abort();
    return 0;
}
