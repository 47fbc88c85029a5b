// The application object's small services over the helpers of KtAppServices.
#include "core/app/KtApp.h"
#include "core/app/KtAppServices.h"
#include "platform/PfUi.h"

namespace {

// What a whole job is on the bridge's progress.
constexpr int64_t kProgressPercent = 100;

} // namespace

// Any kind but 0, 1 and 2 gives 0x80000000, which the cast turns into the most negative int.
int KtApp::GetPageID(int kind)
{
    return static_cast<int>(KtGetPageID(kind));
}

int KtApp::GetTipCount(PfInstance module)
{
    return KtGetTipCount(module);
}

bool KtApp::GetTipString(int n, char* buffer, size_t size, PfInstance module)
{
    return KtGetTipString(n, buffer, size, module);
}

bool KtApp::CopyFiles(const char* from, const char* to)
{
    // Null is refused first, because building a std::string from it is undefined.
    return from && to && KtCopyFiles(from, to);
}

void KtApp::MapRemoteToLocalFile(const char* remote, const char* local)
{
    // The map is made at the first mapping; until then lookups answer false and unmapping does
    // nothing.
    if (!m_remoteFiles)
        m_remoteFiles = std::make_unique<KtRemoteFileMap>();
    m_remoteFiles->Map(remote ? remote : "", local ? local : "");
}

void KtApp::UnmapRemoteFile(const char* remote, const char* local)
{
    if (m_remoteFiles)
        m_remoteFiles->Unmap(remote ? remote : "", local ? local : "");
}

bool KtApp::GetRemoteNameFromLocalName(const char* local, std::string& remote) const
{
    if (!m_remoteFiles || !local)
        return false;
    auto found = m_remoteFiles->RemoteOf(local);
    // The caller's string changes only on success. A name mapped to an empty remote still counts
    // as found.
    if (found)
        remote = *found;
    return found.has_value();
}

bool KtApp::GetLocalNameFromRemoteName(const char* remote, std::string& local) const
{
    if (!m_remoteFiles || !remote)
        return false;
    auto found = m_remoteFiles->LocalOf(remote);
    if (found)
        local = *found;
    return found.has_value();
}

void KtApp::SetCurrentSymbol(int index, int32_t value)
{
    // Valid indexes are 0 to 11; others are ignored.
    if (index >= 0 && index < 12)
        m_currentSymbols[index] = value;
}

void KtApp::InitProcess(const char* title, int64_t total)
{
    // Ends a running progress before the new one is built; the assignment below alone would
    // destroy it only afterwards.
    m_progress.reset();
    m_progressTotal = total;
    // The bridge's progress counts percent: the total stands for 100.
    m_progress = std::make_unique<PfProgress>(nullptr, title ? title : "", kProgressPercent);
    m_progress->Step(0);
}

void KtApp::SetProcess(int64_t n)
{
    if (!m_progress)
        return;
    // With a total of 250, n = 50 gives 20. A total of zero or less gives 0, which avoids the
    // division.
    const double percent = m_progressTotal > 0
        ? static_cast<double>(n) * double(kProgressPercent) / static_cast<double>(m_progressTotal)
        : 0.0;
    // The fraction is cut off: 2 of 3 gives 66.
    m_progress->Step(static_cast<int64_t>(percent));
}

void KtApp::DeleteProcess()
{
    m_progress.reset();
}

std::string KtApp::SymbolNotice(int change, int number, const char* text)
{
    return KtSymbolNoticeText(change, number, text ? text : "");
}
