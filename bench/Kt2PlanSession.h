#pragma once
// The application a 100,000-entity plan benchmark of picking or snapping
// runs in: settings in a private temporary folder, test number settings and
// command flags, the core's services, a new drawing that the benchmark fills,
// and a 2D view of the plan's 1000 x 640 units on a screen of the given size
// that the command host answers for. A Kt2PlanSession installs them for its
// lifetime and takes the folder away afterwards.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "core/commands/KtCmdHost.h"
#include "core/document/KtDwg.h"
#include "core/render/KtView.h"
#include "core/services/KtServices.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/util/KtAppCommands.h"
#include "core/util/KtAppContext.h"
#include "core/util/KtNumberSettings.h"
#include "tests/support/kt2/KtTestApp.h"
#include "tests/support/kt2/KtTestRecords.h"

namespace bench {

class PlanCmdHost : public KtCmdHost {
public:
    KtView* ActiveView() override { return view; }
    KtDwg* DrawingOf(KtView*) override { return dwg; }
    KtView* view = nullptr;
    KtDwg* dwg = nullptr;
};

struct Kt2PlanSession {
    // folderPrefix names the temporary folder; build fills the drawing
    // before the view is made. The pick radius is 7 pixels.
    Kt2PlanSession(const char* folderPrefix, int width, int height, const std::function<void(KtDwg&)>& build)
        : folder(std::filesystem::temp_directory_path() / (std::string(folderPrefix) + "-" + std::to_string(::getpid()))),
          app((folder / "settings").string())
    {
        std::filesystem::create_directories(folder);
        KtSetAppContext(&app);
        numbersBefore = KtSetNumberSettingSource(&numbers);
        commandsBefore = KtSetAppCommands(&flags);
        KtInstallServices();
        drawing = std::make_unique<KtDwg>();
        drawing->Create();
        build(*drawing);
        view = KtView::CreateObject();
        KtGeBox2d box(0, 0, 1000, 640);
        if (!view->SetView2d(CRect(0, 0, width, height), box, nullptr))
            std::abort();
        host.view = view.get();
        host.dwg = drawing.get();
        hostBefore = KtSetCmdHost(&host);
        KtIni::SetIndex(kPickRadius, 7);
    }
    ~Kt2PlanSession()
    {
        KtSetCmdHost(hostBefore);
        view.reset();
        drawing.reset();
        KtRemoveServices();
        KtSetAppCommands(commandsBefore);
        KtSetNumberSettingSource(numbersBefore);
        KtSetAppContext(nullptr);
        std::filesystem::remove_all(folder);
    }
    Kt2PlanSession(const Kt2PlanSession&) = delete;
    Kt2PlanSession& operator=(const Kt2PlanSession&) = delete;

    std::filesystem::path folder;
    KtTestApp app;
    KtTestNumberSettings numbers;
    KtNumberSettingSource* numbersBefore = nullptr;
    KtTestAppFlags flags;
    KtAppCommands* commandsBefore = nullptr;
    std::unique_ptr<KtDwg> drawing;
    std::unique_ptr<KtView> view;
    PlanCmdHost host;
    KtCmdHost* hostBefore = nullptr;
};

} // namespace bench
