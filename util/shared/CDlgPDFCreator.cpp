/*
 * Carries out the booklet dialog's work without a window toolkit. DoModal hands the dialog to the
 * installed views object, whose calls fill the rows, and the rows' paths in list order are what
 * the refusal check and the merge use.
 */
#include "util/shared/CDlgPDFCreator.h"

#include <sys/stat.h>

#include "platform/PfServiceSlots.h"
#include "util/shared/CHvLaterDialogs.h"

namespace {
// Not owned: the installer keeps the object alive and sets null or the previous one before it
// goes.
IPdfBookletViews* g_views = nullptr;

// The lambda reads g_views when it is called, so views installed later are seen too.
const PfServiceSlotEntry kSlot("PDF booklet window", [] { return PfServiceImplementation(g_views); });
} // namespace

IPdfBookletViews* SetPdfBookletViews(IPdfBookletViews* views)
{
    IPdfBookletViews* previous = g_views;
    g_views = views;
    return previous;
}

IPdfBookletViews* GetPdfBookletViews()
{
    return g_views;
}

int CDlgPDFCreator::DoModal()
{
    if (!g_views) {
        HvRefuseNotBuilt(kCaption, m_parent);
        return IDCANCEL;
    }
    return g_views->RunPdfBooklet(*this);
}

std::vector<std::string> CDlgPDFCreator::OnBnClickedAddfile(const std::vector<std::string>& paths)
{
    std::vector<std::string> unread;
    for (const std::string& path : paths) {
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
            unread.push_back(path);
            continue;
        }
        // The size text is fixed when the row is added, which starts unselected. A path given
        // twice gets two rows.
        m_rows.push_back({path, CPdfBooklet::SizeText(static_cast<uint64_t>(st.st_size)), false});
    }
    return unread;
}

std::vector<std::string> CDlgPDFCreator::Inputs() const
{
    std::vector<std::string> out;
    for (const CPdfBooklet::Row& row : m_rows)
        out.push_back(row.path);
    return out;
}

std::string CDlgPDFCreator::RefusalFor(const std::string& output) const
{
    return CPdfBooklet::Refusal(Inputs(), output);
}

CPdfBooklet::Result CDlgPDFCreator::OnOK(const std::string& output, const std::function<bool()>& keepGoing,
                                         const std::string& program)
{
    return CPdfBooklet::Merge(Inputs(), output, kMergeLimit, keepGoing, program);
}
