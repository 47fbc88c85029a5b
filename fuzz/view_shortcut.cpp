// The Ctrl+Shift shortcut keys of the drawing panes read from damaged
// settings: the first byte picks the key, the rest is the command name its
// setting holds. The name read back is at most 255 bytes, valid UTF-8 when
// the stored text was, and a prefix of it; a key runs a command exactly when
// the name is one of the table's, and a name that is none is refused.
#include <strings.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "core/app/KtApp.h"
#include "core/app/KtAppFront.h"
#include "core/settings/CAD_Reg.h"
#include "core/settings/KtIni.h"
#include "core/util/KtCmdFlags.h"
#include "core/views/KtCmds.h"
#include "core/views/KtViewShortCut.h"
#include "fuzz/support/FuzzKtApp.h"
#include "fuzz/support/FuzzSeeds.h"
#include "platform/PfTextCodec.h"

namespace {

// Two named commands.
class ShortcutApp : public KtApp {
public:
    int GetCommandString(int id, int kind, char* buffer, unsigned size, PfInstance, int) override
    {
        const char* name = id == 111 ? "FileNew" : id == 215 ? "Draw Line" : nullptr;
        if (!name || kind != 0 || !buffer || size == 0)
            return 0;
        std::strncpy(buffer, name, size - 1);
        buffer[size - 1] = '\0';
        return 1;
    }
    uint32_t GetCommandFlags(int id) override { return id == 111 || id == 215 ? CMF_EXIST : 0; }
    long CommandSend(int id, int, long, unsigned) override
    {
        last = id;
        return 1;
    }
    int last = 0;
};

ShortcutApp& App()
{
    FuzzInstallKtApp();
    static ShortcutApp app;
    static const bool made = (KtMakeTheCmds(), true);
    (void)made;
    return app;
}

uint32_t KeyOf(uint8_t pick)
{
    const unsigned n = pick % 60u;
    if (n < 26)
        return 'A' + n;
    if (n < 36)
        return '0' + (n - 26);
    return 112 + (n - 36); // F1 to F24
}

std::string Seed(uint8_t pick, const std::string& value) { return std::string(1, char(pick)) + value; }

} // namespace

std::vector<std::string> VerdigoFuzzSeeds()
{
    return {
        Seed(0, "FileNew"),
        Seed(45, "draw line"),                       // F10, another case
        Seed(33, "NoSuchCommand"),                   // 7
        Seed(1, ""),
        Seed(2, std::string(10000, 'x')),
        Seed(3, std::string(300, '\xC3') + "\xA9"),  // broken UTF-8
        Seed(4, std::string(127, 'a') + "\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC"),
        Seed(5, "File\nNew"),
        Seed(6, "%s%s%n"),
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    ShortcutApp& app = App();
    const uint32_t key = KeyOf(data[0]);
    const std::string stored(reinterpret_cast<const char*>(data + 1), strnlen(reinterpret_cast<const char*>(data + 1), size - 1));
    const std::string keyName = KtShortcutKeyName(key);
    CAD_RegWriteValue(KT_INI_TEXT, 4, "Commands", "ShortCut", keyName.c_str(), stored.c_str());

    const std::string name = KtViewShortCutName(key);
    if (name.size() > 255)
        std::abort();
    if (PfTextCodec::IsValidUtf8(stored.c_str())
        && (!PfTextCodec::IsValidUtf8(name.c_str()) || stored.compare(0, name.size(), name) != 0))
        std::abort();
    if (KtViewIsShortCutKey(key) != (name.empty() ? 0 : 1))
        std::abort();
    app.last = 0;
    const int ran = KtViewRunShortCut(key);
    const bool known = strcasecmp(name.c_str(), "FileNew") == 0 || strcasecmp(name.c_str(), "Draw Line") == 0;
    if (ran != (known ? 1 : 0) || (ran && app.last != (strcasecmp(name.c_str(), "FileNew") == 0 ? 111 : 215)))
        std::abort();
    return 0;
}
