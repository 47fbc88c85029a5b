// The application's command texts and flags over what the user stored: the
// bytes become a user command's "Macro", "Message" and "Tip" values, a
// recent macro's name and the texts the drawing and the program give (undo
// step, application and printer names). Every text of every kind is
// terminated inside its buffer and never written for size 0; the user's
// values come back as they are (cut at a character), never read as formats;
// the flags of the user command follow only whether its value is empty.
#include "fuzz/support/FuzzKtApp.h"
#include "fuzz/support/FuzzSeeds.h"
#include "core/app/KtApp.h"
#include "core/app/KtCommandSources.h"
#include "core/settings/CAD_Reg.h"
#include "platform/PfSettings.h"
#include "platform/PfTextCodec.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Drawing : KtCmdDrawingSource {
    bool HasDrawing() override { return true; }
    bool HasVisibleFrame() override { return true; }
    bool UndoIsValid() override { return true; }
    std::string UndoDescription() override { return text; }
    std::string ScaleText() override { return text; }
    std::string text;
};

struct Host : KtCmdHostSource {
    bool IsMacroRunning() override { return true; }
    std::optional<std::string> RecentMacroName(int) override { return text; }
    std::optional<std::string> UserButtonTip(int) override { return text; }
    std::string text;
};

std::vector<std::string> fields(std::string_view data)
{
    std::vector<std::string> out;
    size_t at = 0;
    while (out.size() < 4) {
        const size_t sep = data.find('\x01', at);
        out.emplace_back(data.substr(at, sep == std::string_view::npos ? std::string_view::npos : sep - at));
        if (sep == std::string_view::npos)
            break;
        at = sep + 1;
    }
    out.resize(4);
    return out;
}

std::string readBack(const char* subkey, const char* name)
{
    char value[256] = {};
    CAD_RegReadValue("", value, sizeof value, KT_INI_TEXT, 3, "Commands", subkey, name);
    return value;
}

} // namespace

std::vector<std::string> VerdigoFuzzSeeds()
{
    using namespace std::string_literals;
    return {
        "Draw Line\x01Draws a line\x01Line\x01Plan.mac",
        "%s%n%s%n\x01%s%n\x01%x%p%n\x01%d%s%%",
        std::string(65536, 'm') + "\x01" + std::string(300, 'p') + "\x01\x01" + std::string(100, 'n'),
        "\x01\x01\x01",
        "M\xc3\xa9tre\x01\xe2\x82\xac \xe2\x82\xac\x01\xff\xfe\x01\xc3",
        "\xf0\x9f\x8c\xb3\x01\xc3\xa9\x01\xe2\x82\xac\x01\xf0\x9f\x8c\xb3",
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInstallKtApp();
    const std::vector<std::string> f = fields(std::string_view(reinterpret_cast<const char*>(data), size));
    // User command 9 (id 1290): its name and its default tip are fixed texts.
    // Stored together, as a program saves a command's settings: one write.
    {
        PfSettings::Batch batch(KtAppSettings());
        CAD_RegWriteValue(KT_INI_TEXT, 4, "Commands", "Macro", "UserCommand9", f[0].c_str());
        CAD_RegWriteValue(KT_INI_TEXT, 4, "Commands", "Message", "UserCommand9", f[1].c_str());
        CAD_RegWriteValue(KT_INI_TEXT, 4, "Commands", "Tip", "User Command 9", f[2].c_str());
    }

    KtApp app;
    Drawing drawing;
    Host host;
    drawing.text = f[3];
    host.text = f[3];
    app.m_appName = f[3];
    app.m_printerDevice = f[3];
    app.SetCommandSources(&drawing, nullptr, nullptr, &host);

    const uint32_t flags = app.GetCommandFlags(1290);
    if (flags != (readBack("Macro", "UserCommand9").empty() ? CMF_EXPOSE : 0x24201u))
        std::abort();

    char big[256];
    if (const std::string message = readBack("Message", "UserCommand9"); !message.empty()) {
        app.GetCommandString(1290, 2, big, sizeof big, nullptr, 5);
        if (message != big)
            std::abort();
    }
    if (const std::string tip = readBack("Tip", "User Command 9"); !tip.empty()) {
        app.GetCommandString(1290, 3, big, sizeof big, nullptr, 5);
        if (tip != big)
            std::abort();
    }
    // The recent macro's name ends its prompt, cut to 31 bytes at a character
    // (and, being a C text where it is shown, at a NUL).
    app.GetCommandString(1538, 2, big, sizeof big, nullptr, 5);
    std::string_view name = PfTextCodec::CutToBytes(f[3], 31);
    name = name.substr(0, name.find('\0'));
    if (std::string_view(big).size() < name.size() || std::string_view(big).substr(std::strlen(big) - name.size()) != name)
        std::abort();

    const int ids[] = {0, -1, 70000, INT_MIN, INT_MAX, 20, 111, 117, 119, 143, 299, 402, 422, 480, 961, 1290, 1473,
        1500, 1538, 3413, 3739, 11640, 61440, 65290};
    for (int id : ids) {
        for (int kind = 0; kind <= 4; ++kind)
            for (unsigned bytes : {0u, 1u, 5u, 33u, 256u}) {
                char buffer[260];
                std::memset(buffer, 0x5A, sizeof buffer);
                app.GetCommandString(id, kind, buffer, bytes, nullptr, kind == 1 ? 3 : 5);
                const bool untouched = buffer[0] == 0x5A;
                if ((bytes == 0 || kind == 4) && !untouched)
                    std::abort();
                if (bytes > 0 && kind < 4 && std::memchr(buffer, '\0', bytes) == nullptr)
                    std::abort();
                static const std::string fill(sizeof buffer, '\x5A');
                if (std::memcmp(buffer + bytes, fill.data(), sizeof buffer - bytes) != 0)
                    std::abort(); // nothing written past the size given
            }
        app.IsCommandDisabled(id, 5);
        if (std::memchr(app.m_reason, '\0', sizeof app.m_reason) == nullptr)
            std::abort();
    }
    return 0;
}
