// Menu texts and recent-file paths under any bytes, as the owner-drawn menu
// items take them: each line of the input is a row (the first byte of the
// input picks which rows are recent files and separators). The rows'
// records are made once a popup, the displayed texts of the other rows are
// their texts, a recent file's keeps its number prefix, every key finds a
// row of the popup or none, a repeated key cycles within the popup's rows,
// and the records go with their popup.
#include "fuzz/support/FuzzSeeds.h"
#include "core/views/KtMenu.h"
#include "core/views/KtODMenuItemArray.h"

#include <cstdlib>
#include <string>

std::vector<std::string> VerdigoFuzzSeeds()
{
    std::vector<std::string> seeds;
    for (char pick : {'\x00', '\x01', '\x05', '\xff'})
        for (const char* rows : {"&Open\n&Other\nE&xit", "\n&\n&&\n& \n&\xc3\x89" "dition",
                                 "&1 /a/b/c/plan.vzd\n&2 \xff\xfe/x\n&3", "Undo\tCtrl+Z\n&Redo\tCtrl-Y",
                                 "a&\xe2\x82\n&\xf0\x9f\x8c\xb3 tree\n\t\t&"})
            seeds.push_back(std::string(1, pick) + rows);
    seeds.push_back(std::string(1, '\x01') + "&1 /" + std::string(10000, 'd') + "/plan.vzd");
    seeds.push_back(std::string(1, '\x00') + std::string(3000, '&'));
    return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const uint8_t pick = data[0];
    const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    PfMenu menu;
    int row = 0;
    for (size_t at = 0; at <= bytes.size() && row < 64; ++row) {
        size_t end = bytes.find('\n', at);
        if (end == std::string::npos)
            end = bytes.size();
        const std::string text = bytes.substr(at, end - at);
        at = end + 1;
        if ((pick >> (row % 8)) & 1)
            menu.Append(0, 123 + row % 8, text);
        else if (text.empty() && row % 3 == 2)
            menu.Append(MF_SEPARATOR, 0, {});
        else
            menu.Append(0, 200 + row, text);
    }
    KtODMenuItemArray items;
    items.SetMenuOwnerDraw(&menu, 0);
    const int shown = int(KtMenuShownPositions(menu).size());
    if (items.ItemCount() != shown)
        std::abort();
    for (int position = 0; position < shown; ++position) {
        const KtODMenuItem* item = items.Find(&menu, position);
        if (!item)
            std::abort();
        const std::string text = item->GetText();
        if (!item->IsRecentFile() && text != item->Text())
            std::abort();
        if (item->IsRecentFile() && item->Text().compare(0, 1, text, 0, 1) != 0)
            std::abort();
    }
    for (uint32_t key : {uint32_t('a'), uint32_t('o'), uint32_t('1'), 0xE9u, uint32_t(bytes.empty() ? 'z' : uint8_t(bytes[0]))})
        for (int press = 0; press < 3; ++press) {
            long result = 0;
            if (!items.FindKeyboardShortcut(key, 0, &menu, result))
                break;
            const long position = result & 0xFFFF, kind = result >> 16;
            if (position < 0 || position >= shown || (kind != 2 && kind != 3))
                std::abort();
        }
    items.ForgetMenu(&menu);
    if (items.ItemCount() != 0)
        std::abort();
    return 0;
}
