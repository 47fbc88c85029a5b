#include "planner/app/LvSiblingPrograms.h"

#include <sys/wait.h>

#include <cerrno>

#include "core/app/KtApp.h"
#include "core/util/CAD_Msg.h"
#include "platform/PfProcess.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

// The siblings' executables: the Linux builds carry no ".exe".
constexpr const char* kSymbolEditor = "Glyphor";
constexpr const char* kImageEditor = "Pictavo";
constexpr const char* kProposal = "Proposal";
constexpr const char* kTutorials = "Verdigo_Tutorials";

std::vector<std::string> Program(const std::string& folder, const char* name, std::string argument = {})
{
    std::vector<std::string> argv{ folder + name };
    if (!argument.empty())
        argv.push_back(std::move(argument));
    return argv;
}

} // namespace

std::vector<std::string> LvSymbolEditorNew(const std::string& folder)
{
    return Program(folder, kSymbolEditor, "/new");
}

std::vector<std::string> LvSymbolEditorPaste(const std::string& folder)
{
    return Program(folder, kSymbolEditor, "/paste");
}

std::vector<std::string> LvSymbolEditorEdit(const std::string& folder, int objectId)
{
    return Program(folder, kSymbolEditor, "/edit:" + std::to_string(objectId));
}

std::vector<std::string> LvSymbolEditorOpen(const std::string& folder, int library, const std::string& name)
{
    return Program(folder, kSymbolEditor, "/open:" + std::to_string(library) + "\n" + name);
}

std::vector<std::string> LvImageEditor(const std::string& folder)
{
    return Program(folder, kImageEditor);
}

std::vector<std::string> LvProposalProgram(const std::string& folder)
{
    return Program(folder, kProposal);
}

std::vector<std::string> LvInstantProposal(const std::string& folder, int customerId, int greenhouseId)
{
    return Program(folder, kProposal, "/instant:" + std::to_string(customerId) + ":" + std::to_string(greenhouseId));
}

std::vector<std::string> LvTutorials(const std::string& tutorialFolder)
{
    if (tutorialFolder.empty())
        return {};
    std::string folder = tutorialFolder;
    if (folder.back() != '/')
        folder += '/';
    return Program(folder, kTutorials);
}

std::string LvCommandLineText(const std::vector<std::string>& argv)
{
    std::string text;
    for (const std::string& word : argv)
        text += (text.empty() ? "" : " ") + word;
    return text;
}

bool LvStartSibling(const std::vector<std::string>& argv, bool wait)
{
    // A name without a folder would be searched through $PATH: the siblings
    // are only ever the ones in the folders named here.
    const bool named = !argv.empty() && argv[0].find('/') != std::string::npos;
    const PfStartedProgram started = named ? PfStartProgram(argv) : PfStartedProgram{ 0, ENOENT };
    if (started.pid <= 0) {
        const std::string line = LvCommandLineText(argv);
        CAD_MsgBox(nullptr, 0, kMsgErrorBox, int(kIdsErrorExecutingErrorNumber), line.c_str(),
            KtSpawnErrorCode(started.error ? started.error : ENOENT));
        return false;
    }
    if (!wait) {
        PfReapWhenEnded(started.pid);
        return true;
    }
    int status = 0;
    while (::waitpid(started.pid, &status, 0) < 0 && errno == EINTR) {
    }
    return true;
}
