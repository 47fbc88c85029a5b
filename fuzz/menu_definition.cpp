// Menu resources and menu definitions as the menu object meets them: the
// bytes are read as a menu resource; whatever reads is built into menus and
// walked for menu paths; the same bytes taken as raw (level, id) entries are
// built too; and, split at \x01, they become the macro menu's title, labels
// and macro texts. No crash, no read outside a definition's length, every
// path terminated inside its buffer, the macro texts never beyond their
// 2048 bytes, the title and labels never beyond their characters.
#include "fuzz/support/FuzzKtApp.h"
#include "fuzz/support/FuzzSeeds.h"
#include "core/app/KtApp.h"
#include "core/app/KtMenuDefinition.h"
#include "core/views/CAD_Mnu.h"
#include "core/views/KtLastMenu.h"
#include "core/views/KtMenu.h"
#include "platform/PfTextCodec.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

void checkPaths(const KtMenuItem* definition, int length)
{
    KtMenu menu;
    menu.SetDefinition(definition, length);
    for (int i = 0; i < length && i < 64; ++i)
        for (unsigned size : {1u, 8u, 300u}) {
            char buffer[301];
            std::memset(buffer, 0x5A, sizeof buffer);
            const int ok = menu.Format(definition[i].id, buffer, size);
            // Terminated inside the buffer, and empty when refused.
            if (std::memchr(buffer, '\0', size) == nullptr || (!ok && buffer[0] != '\0'))
                std::abort();
            for (size_t j = size; j < sizeof buffer; ++j)
                if (buffer[j] != 0x5A)
                    std::abort();
        }
}

void build(const std::vector<KtMenuItem>& definition)
{
    // The whole length, and one entry short (no terminator within it).
    for (int length : {int(definition.size()), int(definition.size()) - 1}) {
        if (length < 0)
            continue;
        // A copy of exactly that length, so that a read beyond it is seen.
        const std::vector<KtMenuItem> exact(definition.begin(), definition.begin() + length);
        CAD_MnuDestroy(KtTheMenu().Create(exact.data(), length));
        checkPaths(exact.data(), length);
    }
}

std::vector<std::string> fields(std::string_view data)
{
    std::vector<std::string> out;
    size_t at = 0;
    while (out.size() < 80) {
        const size_t sep = data.find('\x01', at);
        out.emplace_back(data.substr(at, sep == std::string_view::npos ? std::string_view::npos : sep - at));
        if (sep == std::string_view::npos)
            break;
        at = sep + 1;
    }
    return out;
}

void macroMenu(std::string_view data)
{
    const std::vector<std::string> f = fields(data);
    KtLastMenu menu;
    menu.Init(f[0].c_str());
    if (PfTextCodec::CodePointCount(menu.GetTitle()) > size_t(kLastMenuTitleChars))
        std::abort();
    for (size_t i = 1; i + 1 < f.size(); i += 2)
        menu.Add(f[i].c_str(), f[i + 1].c_str());
    if (menu.GetCount() > kLastMenuItems || menu.GetUsed() > kLastMenuTextBytes)
        std::abort();
    for (int n = 1; n <= menu.GetCount(); ++n)
        if (PfTextCodec::CodePointCount(menu.GetLabel(n)) > size_t(kLastMenuLabelChars))
            std::abort();
    PfMenu bar(true);
    bar.AppendPopup(std::make_unique<PfMenu>(), "Help");
    menu.ReplaceMenuIn(&bar);
    for (int n = 0; n <= menu.GetCount() + 1; ++n) {
        char buffer[17];
        std::memset(buffer, 0x5A, sizeof buffer);
        menu.GetMacro(n, buffer, 16);
        if (buffer[16] != 0x5A || std::memchr(buffer, '\0', 16) == nullptr)
            std::abort();
        menu.Execute(n);
    }
    menu.Delete();
}

} // namespace

std::vector<std::string> VerdigoFuzzSeeds()
{
    using namespace std::string_literals;
    return {
        "[Base]\n1\t110\n2\t111\n2\t0\n2\t112\n1\t400\n2\t402\n0\t0\n[CadMenu]\n1\t110\t&File\n2\t119\tE&xit\\tAlt+F4\n0\t0\n",
        "[Full]\n1\t110\n2\t111\n1\t0\n1\t140\n2\t144\n1\t0\n1\t0\n1\t320\n2\t324\n0\t0\n",
        "[Full]\n1\t1\n2\t2\n3\t3\n4\t4\n5\t5\n32\t6\n0\t0\n",
        "[Base]\n1\t110\n33\t1\n0\t0\n",
        "\x01\x6e\x00\x00\x00\x02\x6f\x00\x00\x00\x00\x00\x00\x00\x00"s,
        "\x01\x6e\x00\x00\x00\xff\x6f\x00\x00\x00\x02\x70\x00\x00\x00"s,
        "Macros\x01&Beds\x01measure(beds)\x01\x01\x01Mulch\x01mulch()",
        "Planting Macros 2026 and more\x01" + std::string(40, 'L') + "\x01" + std::string(3000, 't'),
        "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3"
        "\xa9\xc3\xa9\xc3\xa9\x01\xff\xfe\x01\xe2\x82\xac",
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInstallKtApp();
    KtApp app;
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    KtMenuDefinitions read;
    std::string error;
    if (KtMenuReadDefinitions(text, read, error)) {
        for (const std::vector<KtMenuItem>* definition : {&read.full, &read.base}) {
            if (definition->size() > kMenuMaxEntries || (!definition->empty() && definition->back().level != 0))
                std::abort();
            for (const KtMenuItem& entry : *definition)
                if (entry.level > kMenuMaxLevels)
                    std::abort();
            build(*definition);
        }
    } else if (error.empty()) {
        std::abort();
    }

    // Raw entries: a level byte and a little-endian id, five bytes each.
    std::vector<KtMenuItem> raw;
    for (size_t at = 0; at + 5 <= size && raw.size() < 512; at += 5) {
        uint32_t id = 0;
        std::memcpy(&id, data + at + 1, 4);
        raw.push_back({data[at], int32_t(id)});
    }
    build(raw);

    macroMenu(text);
    return 0;
}
