// The command tables of the drawing core: GetCommandFlags plus GetMenuFlags
// over the ids 0-70000 against a plain array lookup of the same answers
// (target <= 2x). The array is filled from the application and checked
// against it first, so both variants answer alike.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchRatio.h"
#include "base/lexifile/Lexifile.h"
#include "core/app/KtApp.h"
#include "core/util/KtAppContext.h"
#include "resources/kt2/Kt2CommandIds.h"
#include "platform/PfSettings.h"

namespace {

constexpr int kLastId = 70000;

std::vector<uint32_t> g_flags, g_menus;

// The plain array lookup as callers reach it: one call per answer, like the
// application's, so that the compiler cannot fold the whole loop into vector
// additions that no menu update ever makes.
__attribute__((noinline)) uint32_t arrayFlags(int id)
{
    return g_flags[size_t(id)];
}
__attribute__((noinline)) uint32_t arrayMenus(int id)
{
    return g_menus[size_t(id)];
}

// Settings in a private folder, so that the user commands' registry lookups
// read a store of their own.
class BenchContext : public KtAppContext {
public:
    explicit BenchContext(const std::string& folder) : m_settings(folder + "/user", folder + "/machine") {}
    int LoadStringA(unsigned id, char* buffer, unsigned size, PfInstance module) override
    {
        return Kt_LoadString(module, id, buffer, size);
    }
    std::string Title() override { return "Verdigo"; }
    std::string ProgramKey() override { return "Software\\Halvern\\VerdigoBench\\18.0"; }
    PfSettings& Settings() override { return m_settings; }

private:
    PfSettings m_settings;
};

} // namespace

int main()
{
    const char* tmp = std::getenv("TMPDIR");
    std::string folder = std::string(tmp && *tmp ? tmp : "/tmp") + "/kt2-commands-XXXXXX";
    if (!::mkdtemp(folder.data()))
        return 1;
    int result = 1;
    {
        BenchContext context(folder);
        KtSetAppContext(&context);
        KtApp app;
        std::vector<uint32_t>& flags = g_flags;
        std::vector<uint32_t>& menus = g_menus;
        flags.resize(kLastId + 1);
        menus.resize(kLastId + 1);
        for (int id = 0; id <= kLastId; ++id) {
            flags[size_t(id)] = app.GetCommandFlags(id);
            menus[size_t(id)] = app.GetMenuFlags(id);
        }
        bool same = true;
        for (int id = 0; id <= kLastId; ++id)
            same = same && app.GetCommandFlags(id) == flags[size_t(id)] && app.GetMenuFlags(id) == menus[size_t(id)];
        if (!same || flags[111] == 0 || menus[20] == 0) {
            std::fprintf(stderr, "the tables and the array disagree\n");
        } else {
            // Ids whose flags come from the tables alone: every id but the
            // user commands and pop-ups, which read their registry values.
            std::vector<int> fixed;
            for (int id = 0; id <= kLastId; ++id)
                if (id < kCmdUserCommandFirst || id > kCmdUserPopupLast)
                    fixed.push_back(id);
            volatile uint32_t sink = 0;
            auto ours = [&](const std::vector<int>& ids) {
                return bench::medianMs([&] {
                    uint32_t sum = 0;
                    for (int id : ids)
                        sum += app.GetCommandFlags(id) + app.GetMenuFlags(id);
                    sink = sum;
                }, 9);
            };
            auto peer = [&](const std::vector<int>& ids) {
                return bench::medianMs([&] {
                    uint32_t sum = 0;
                    for (int id : ids)
                        sum += arrayFlags(id) + arrayMenus(id);
                    sink = sum;
                }, 9);
            };
            auto inlined = [&](const std::vector<int>& ids) {
                return bench::medianMs([&] {
                    uint32_t sum = 0;
                    for (int id : ids)
                        sum += flags[size_t(id)] + menus[size_t(id)];
                    sink = sum;
                }, 9);
            };
            std::vector<int> all(size_t(kLastId) + 1);
            for (int id = 0; id <= kLastId; ++id)
                all[size_t(id)] = id;
            bool ok = bench::reportRatio("flags and menu flags, table ids", ours(fixed), "array lookup by call",
                peer(fixed), 2.0);
            ok = bench::reportRatio("flags and menu flags, ids 0-70000", ours(all), "array lookup by call", peer(all),
                2.0) && ok;
            // For the record, with no target: the same sums with the array read
            // inline, which the compiler turns into vector additions that no menu
            // update makes (see arrayFlags); the ratio shows scale, nothing more.
            bench::reportRatioForTheRecord("flags and menu flags, ids 0-70000", ours(all), "array read inline",
                inlined(all));
            (void)sink;
            result = ok ? 0 : 2;
        }
        KtSetAppContext(nullptr);
    }
    std::filesystem::remove_all(folder);
    return result;
}
