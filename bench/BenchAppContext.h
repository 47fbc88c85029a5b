#pragma once
// The least application a benchmark of the drawing core needs: texts from
// the string library, settings in a private temporary folder, and no message
// reaching a screen. A BenchSession installs them for its lifetime and takes
// the folder away afterwards.
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>

#include "base/lexifile/Lexifile.h"
#include "core/util/KtAppContext.h"
#include "platform/PfSettings.h"
#include "platform/PfUi.h"

namespace bench {

class BenchApp : public KtAppContext {
public:
    BenchApp(const std::string& folder, std::string title, std::string programKey)
        : m_settings(folder, folder + "-machine"), m_title(std::move(title)), m_programKey(std::move(programKey))
    {
    }
    int LoadStringA(unsigned id, char* buffer, unsigned size, PfInstance module) override
    {
        return Kt_LoadString(module, id, buffer, size);
    }
    std::string Title() override { return m_title; }
    std::string ProgramKey() override { return m_programKey; }
    PfSettings& Settings() override { return m_settings; }

private:
    PfSettings m_settings;
    std::string m_title, m_programKey;
};

// No box reaches a screen; a box that would have is counted.
class SilentUi : public PfUi {
public:
    PfMessageAnswer MessageBox(const PfMessageRequest&) override
    {
        ++boxes;
        return PfMessageAnswer::Ok;
    }
    bool DoNotShowAgain(const std::string&, const std::string&) override { return false; }
    int boxes = 0;
};

class BenchSession {
public:
    // folderPrefix names the temporary folder, e.g. "kt2bench".
    BenchSession(const char* folderPrefix, const std::string& title, const std::string& programKey)
    {
        m_folder.path = (std::filesystem::temp_directory_path() / (std::string(folderPrefix) + "-XXXXXX")).string();
        if (!::mkdtemp(m_folder.path.data()))
            return;
        m_folder.made = true;
        m_app.emplace(m_folder.path + "/Halvern", title, programKey);
        KtSetAppContext(&*m_app);
        m_previousUi = PfSetUi(&m_ui);
    }
    ~BenchSession()
    {
        if (!m_app)
            return;
        PfSetUi(m_previousUi);
        KtSetAppContext(nullptr);
    }
    BenchSession(const BenchSession&) = delete;
    BenchSession& operator=(const BenchSession&) = delete;

    // False when no temporary folder could be made; nothing is installed then.
    bool Ready() const { return m_app.has_value(); }
    SilentUi& Ui() { return m_ui; }

private:
    struct Folder {
        std::string path;
        bool made = false;
        ~Folder()
        {
            if (made)
                std::filesystem::remove_all(path);
        }
    };
    Folder m_folder; // declared first: removed once the settings are gone
    std::optional<BenchApp> m_app;
    SilentUi m_ui;
    PfUi* m_previousUi = nullptr;
};

} // namespace bench
