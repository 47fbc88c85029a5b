// Code that arrives with a drawing runs only where the user allows it: the
// drawing's auto-play macro asks once per file, and the answer is kept under
// the "Macro" section by the file's full path with a digest of the macro
// text, so a changed text asks again.
#include "core/macro/KtMacroGate.h"

#include <glib.h>

#include <memory>

#include "core/macro/KtMacros.h"
#include "core/settings/CAD_File.h"
#include "core/settings/CAD_Reg.h"
#include "core/settings/KtIni.h"
#include "core/util/CAD_Msg.h"
#include "core/util/KtAppCommands.h"
#include "core/util/KtGrammar.h"
#include "core/util/KtCmdFlags.h"
#include "platform/PfSettings.h"
#include "resources/kt2/Kt2StringIds.h"

namespace {

constexpr unsigned kFlagsQuestionYesNo = 0x8704;
constexpr int kAnswerYes = 6;
// The queue flags of a drawing's macro.
constexpr uint32_t kDocumentMacroFlags = 17;
// The section the answers are kept in.
constexpr uint32_t kMacroSection = 3;

constexpr const char* kAllowed = "yes";
constexpr const char* kRefused = "no";

std::string SectionKey() { return KtRegProgramKey(kRegCurrentUser) + "\\" + KtIni::SubkeyName(kMacroSection); }

} // namespace

std::string KtMacroTextDigest(const std::string& text)
{
    std::unique_ptr<gchar, decltype(&g_free)> digest(
        g_compute_checksum_for_data(G_CHECKSUM_SHA256, reinterpret_cast<const guchar*>(text.data()), text.size()),
        &g_free);
    return digest ? std::string(digest.get()) : std::string();
}

KtMacroGateAnswer KtMacroGateStored(const std::string& path, const std::string& text)
{
    if (path.empty())
        return KtMacroGateAnswer::NotAsked;
    const std::optional<std::string> kept
        = KtRegSettings().GetString(PfSettingsRoot::CurrentUser, SectionKey(), CAD_FileFullPath(path));
    const std::string digest = KtMacroTextDigest(text);
    if (!kept || digest.empty())
        return KtMacroGateAnswer::NotAsked;
    if (*kept == digest + " " + kAllowed)
        return KtMacroGateAnswer::Allowed;
    if (*kept == digest + " " + kRefused)
        return KtMacroGateAnswer::Refused;
    return KtMacroGateAnswer::NotAsked;
}

bool KtMacroGateAllows(const std::string& path, const std::string& text)
{
    switch (KtMacroGateStored(path, text)) {
    case KtMacroGateAnswer::Allowed: return true;
    case KtMacroGateAnswer::Refused: return false;
    case KtMacroGateAnswer::NotAsked: break;
    }
    const std::string shown = path.empty() ? std::string("Untitled") : CAD_FileFullPath(path);
    // The path is put in as it is: it may hold '%'.
    std::string question = KtCoreText(kKt2IdsAutoPlayAsk);
    if (const size_t at = question.find("%s"); at != std::string::npos)
        question.replace(at, 2, shown);
    const bool yes = CAD_MsgDispatch(kFlagsQuestionYesNo, kMsgIdLiteral, question.c_str()) == kAnswerYes;
    // An untitled drawing has no file to keep the answer for: it asks again.
    if (!path.empty())
        KtRegSettings().SetString(SectionKey(), CAD_FileFullPath(path),
            KtMacroTextDigest(text) + " " + (yes ? kAllowed : kRefused));
    return yes;
}

int KtMacros::DocumentMacro(const std::string& path, const std::string& text)
{
    KtAppCommands* commands = KtGetAppCommands();
    if (text.empty() || (commands && (commands->AppFlags() & CAF_NOMACRORUN)))
        return 0;
    if (!KtMacroGateAllows(path, text))
        return 0;
    return SetPending(kDocumentMacroFlags, text.c_str(), nullptr);
}
