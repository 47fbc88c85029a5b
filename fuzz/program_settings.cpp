// The drawing core's program settings loaded from a damaged settings file:
// the bytes become the user's settings file, and KtIni::Init loads every
// setting from it as at start-up. Init always succeeds, every text setting
// is terminated valid UTF-8 inside its size, and what Init read and wrote
// reads back identically at the next start (a damaged file is set aside and
// the defaults written once, not reread differently each time).
#include "fuzz/support/FuzzKtApp.h"
#include "fuzz/support/FuzzSeeds.h"
#include "core/settings/KtIni.h"
#include "core/util/CAD_Fmt.h"
#include "platform/PfTextCodec.h"

#include <cstdlib>
#include <cstring>

namespace {

// Every stored setting as bytes, in number order.
std::vector<std::string> Snapshot()
{
    std::vector<std::string> values;
    for (int n = 1; n <= KtIni::kCount; ++n) {
        KtMetaReg row;
        if (!KtIni::GetMetaByIndex(n, &row) || row.storage < 0)
            continue;
        const KtDataKind kind = KtTypeData(row.type);
        if (kind == KtDataKind::Text) {
            const size_t size = row.checkOrSize > 0 ? static_cast<size_t>(row.checkOrSize) : 0;
            std::string text(size + 1, '\x5A');
            if (size > 0)
                KtIni::FetchValue(n, text.data(), size);
            if (size > 0 && (std::memchr(text.data(), '\0', size) == nullptr || !PfTextCodec::IsValidUtf8(text.c_str())))
                std::abort();
            values.push_back(text.c_str());
        } else {
            std::string bytes(KtDataKindBytes(kind), '\0');
            if (!bytes.empty() && KtIni::FetchValue(n, bytes.data(), bytes.size()) != KT_STATUS_OK)
                std::abort();
            values.push_back(bytes);
        }
    }
    return values;
}

std::string Section(const KtMetaReg& row)
{
    return std::string("[Software\\Halvern\\VerdigoFuzz\\18.0\\") + KtIni::SubkeyName(row.subkey) + "]\n";
}

// A settings file with every row of the table, its values made by value().
template <class F> std::string File(F value)
{
    std::string file = "# settings of every row\n";
    std::string current;
    for (int n = 1; n <= KtIni::kCount; ++n) {
        KtMetaReg row;
        if (!KtIni::GetMetaByIndex(n, &row) || row.subkey == 0)
            continue;
        const std::string section = Section(row);
        if (section != current)
            file += section, current = section;
        file += std::string(row.name) + "=" + value(row) + "\n";
    }
    return file;
}

} // namespace

std::vector<std::string> VerdigoFuzzSeeds()
{
    FuzzInstallKtApp();
    std::vector<std::string> seeds;
    seeds.push_back(File([](const KtMetaReg& row) { return std::string("string:") + row.deflt; }));
    seeds.push_back(File([](const KtMetaReg& row) { return "number:" + std::to_string(row.maximum + 1u); }));
    seeds.push_back(File([](const KtMetaReg&) { return std::string("binary:0102030405060708"); }));
    seeds.push_back(File([](const KtMetaReg& row) { return "string:" + std::to_string(row.minimum - 1) + " 10 800 600"; }));
    seeds.push_back("[Software\\Halvern\\VerdigoFuzz\\18.0\\Preferences]\nbroken line\n");
    seeds.push_back("[Software\\Halvern\\VerdigoFuzz\\18.0\\Preferences]\nZoomFactor=binary:123\nX=string:%zz\n");
    seeds.push_back("[Software\\Halvern\\VerdigoFuzz\\18.0\\Windows]\nAppRectangle=string:" + std::string(500, '9') + "\n");
    seeds.push_back("\xef\xbb\xbf[a]\r\n=string:\xff\xfe\r\n");
    return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzKtApp& app = FuzzInstallKtApp();
    std::error_code ec;
    std::filesystem::remove_all(FuzzKtApp::UserFolder(), ec);
    FuzzWriteFile(FuzzKtApp::UserFile(), std::string_view(reinterpret_cast<const char*>(data), size));

    app.Restart();
    KtIni::SetProgramKind(false, 0x2000000);
    KtIni::ResetToDefaults();
    if (KtIni::Init() != KT_STATUS_OK)
        std::abort();
    const std::vector<std::string> first = Snapshot();

    app.Restart();
    KtIni::ResetToDefaults();
    if (KtIni::Init() != KT_STATUS_OK)
        std::abort();
    if (Snapshot() != first)
        std::abort();
    return 0;
}
