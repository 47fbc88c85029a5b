// The application's macro host and what it lets macros run.
#include <algorithm>
#include <iterator>

#include "core/app/KtApp.h"
#include "core/app/KtCommandSources.h"
#include "core/app/KtAppMacroHost.h"

namespace {

// The procedure that draws entities through commands.
constexpr int kProcDrawEntity = 108;

// The drawing commands "DrawEntity" may run, as closed ranges.
struct CommandRange {
    int first;
    int last;
};
constexpr CommandRange kDrawEntityCommands[] = {
    { 188, 189 }, { 201, 201 }, { 212, 214 }, { 216, 217 }, { 221, 224 }, { 227, 230 }, { 233, 239 },
    { 241, 247 }, { 249, 251 }, { 256, 264 }, { 268, 269 }, { 597, 598 },
};

// What a program without a macro host answers.
class NoMacroHost : public KtAppMacroHost {
public:
    int SetPending(uint32_t, const char*, const char*) override { return 0; }
    void RunPending() override {}
    int AutoMacro(uint32_t, int) override { return 0; }
    void Abort(uint32_t) override {}
    bool IsMacroRunning() override { return false; }
    std::string MacroLine() override { return {}; }
    int DocumentMacro(const std::string&, const std::string&) override { return 0; }
};

} // namespace

void KtApp::InitMacros()
{
    const KtAppMacroHostFactory make = KtGetAppMacroHostFactory();
    if (!make || m_macroHost)
        return;
    m_macroHost = make();
    if (m_macroHost)
        KtSetAppMacroHost(m_macroHost.get());
}

KtAppMacroHost& KtApp::MacroHost() const
{
    static NoMacroHost none;
    KtAppMacroHost* host = KtGetAppMacroHost();
    return host ? *host : none;
}

bool KtApp::IsCommandValidInMacro(int command, int procedure) const
{
    if (procedure != kProcDrawEntity)
        return true;
    return std::any_of(std::begin(kDrawEntityCommands), std::end(kDrawEntityCommands),
        [command](const CommandRange& r) { return command >= r.first && command <= r.last; });
}

bool KtCmdHostSource::IsMacroRunning()
{
    KtAppMacroHost* host = KtGetAppMacroHost();
    return host && host->IsMacroRunning();
}
