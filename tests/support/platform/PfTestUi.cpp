#include "tests/support/platform/PfTestUi.h"

// The bridge that was installed is kept for the destructor to put back, so nested instances must
// end in reverse order.
PfTestUi::PfTestUi() : m_previous(PfSetUi(this))
{
}

PfTestUi::~PfTestUi()
{
    PfSetUi(m_previous);
}

PfMessageAnswer PfTestUi::MessageBox(const PfMessageRequest& request)
{
    boxes.push_back(request);
    return answer;
}

bool PfTestUi::DoNotShowAgain(const std::string& text, const std::string&)
{
    dialogs.push_back(text);
    return tickBox;
}

std::string PfTestUi::ChooseFolder(const PfFolderRequest& request)
{
    folders.push_back(request);
    return folderAnswer;
}

std::string PfTestUi::ChooseFile(const PfFileRequest& request)
{
    files.push_back(request);
    return fileAnswer;
}

std::optional<size_t> PfTestUi::ChooseRow(const PfRowRequest& request)
{
    rowChoices.push_back(request);
    // The first row with the text wins when several are equal.
    for (size_t i = 0; i < request.rows.size(); ++i)
        if (request.rows[i] == rowAnswer)
            return i;
    return std::nullopt;
}

void PfTestUi::BeginProgress(PfWindow*, const std::string& title, int64_t total)
{
    progress.push_back("begin " + title + " of " + std::to_string(total));
}

bool PfTestUi::StepProgress(int64_t done)
{
    progress.push_back("step " + std::to_string(done));
    // With cancelAtStep 3, steps 0 to 2 go on and 3 or more cancel, even if 3 itself is skipped.
    return cancelAtStep < 0 || done < cancelAtStep;
}

void PfTestUi::OpenProgressWindow(PfWindow*, const std::string& title)
{
    progress.push_back("window " + title);
}

bool PfTestUi::UpdateProgressWindow(const std::string& phase, const std::string& step, int percent)
{
    progress.push_back("window " + phase + " | " + step + " | " + std::to_string(percent));
    return cancelAtStep < 0 || percent < cancelAtStep;
}

PfWindow* PfTestWindow()
{
    static char window;
    return reinterpret_cast<PfWindow*>(&window);
}

PfWindow* PfTestOtherWindow()
{
    // A separate static from the one in PfTestWindow, so the two handles never compare equal.
    static char window;
    return reinterpret_cast<PfWindow*>(&window);
}

PfMenu* PfTestMenu()
{
    static char menu;
    return reinterpret_cast<PfMenu*>(&menu);
}

void PfTestUi::EnableWindow(PfWindow* window, bool enable)
{
    // A null window is recorded as "other", even while mainWindow is null too.
    windows.push_back(std::string(enable ? "enable " : "disable ") + (window && window == mainWindow ? "main" : "other"));
}

void PfTestUi::BringToFront(PfWindow* window)
{
    windows.push_back(std::string("front ") + (window && window == mainWindow ? "main" : "other"));
}

bool PfTestUi::SetMenuItemText(PfMenu* m, int id, const std::string& text)
{
    // Without the null test, a null m would match an unset menu.
    if (!m || m != menu)
        return false;
    auto it = menuItems.find(id);
    if (it == menuItems.end())
        return false;
    it->second = text;
    return true;
}

bool PfTestUi::StreamInRichText(PfWindow*, const std::string& rtf, bool replaceSelection)
{
    if (!richText)
        return false;
    // A replaced selection is only recorded; richContent, which StreamOutRichText gives back,
    // stays as it was.
    if (replaceSelection)
        selectionReplacements.push_back(rtf);
    else
        richContent = rtf;
    return true;
}

bool PfTestUi::StreamOutRichText(PfWindow*, std::string& rtf)
{
    if (!richText)
        return false;
    rtf = richContent;
    return true;
}
