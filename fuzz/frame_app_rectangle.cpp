// The main frame's stored rectangle, a settings text the user's files hold:
// four integers or nothing, and a placement that is either the desktop's or
// a box more than 10 by 10 whose corners stay within the integer range.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/views/KtFramePlacement.h"
#include "fuzz/support/FuzzSeeds.h"

std::vector<std::string> VerdigoFuzzSeeds()
{
    return {
        "10 10 400 400",
        "-5 10 800 600",
        "-2147483648 0 2147483647 10",
        "-2147483648 0 2147483647 100",
        "a b c d",
        "1 2 3",
        "1 2 3 4 5",
        "0 0 2147483648 10",
        "\t1\t2\t3\t4\t",
        "1 2 3-4 5",
        "0 0 11 11",
        std::string("1 2\0 3 4", 8),
        std::string(200, '9'),
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<KtRect> rect = KtParseAppRectangle(text);
    const KtMainPlacement placement = KtMainFramePlacement(false, text);
    if (placement.kind == KtMainPlacement::Kind::Box) {
        if (!rect && !text.empty())
            std::abort();
        const KtFrameBox& box = placement.box;
        if (box.width <= 10 || box.height <= 10)
            std::abort();
        const KtRect back = KtAppRectangleOf(box);
        if (!text.empty() && (back.left != rect->left || back.top != rect->top || back.right != rect->right
                || back.bottom != rect->bottom))
            std::abort();
    } else if (placement.kind != KtMainPlacement::Kind::SystemDefault) {
        std::abort();
    }
    return 0;
}
