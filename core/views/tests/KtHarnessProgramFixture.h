#pragma once
// The drawing harness as its own program for a window test: the test writes
// a drawing into its own folder, starts the harness on it with a private
// home (settings, runtime folder and the harness's log), drives its window
// through the X server and kills the program at the end if it still runs.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/document/tests/KtDwgFileFixture.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbList.h"
#include "core/tables/KtTblLayer.h"
#include "core/tables/KtTblPen.h"
#include "platform/PfProcess.h"
#include "tests/support/platform/PfTestFolder.h"
#include "tests/support/platform/PfTestHarnessHome.h"
#include "tests/support/platform/PfTestKillProgram.h"
#include "tests/support/xinput/PfXInput.h"
#include "tests/support/xinput/PfXWait.h"

class KtHarnessProgramFixture : public KtDwgFileFixture {
protected:
    // folder names the test's own folder.
    explicit KtHarnessProgramFixture(const char* folder) : m_folderName(folder) {}
    void SetUp() override
    {
        KtDwgFileFixture::SetUp();
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under xvfb-run -a";
        m_files = std::make_unique<PfTestFolder>(m_folderName);
        ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
        ASSERT_TRUE(x.Ok()) << x.Error();
    }
    void TearDown() override
    {
        PfTestKillProgram(m_pid);
        KtDwgFileFixture::TearDown();
    }
    // Saves dwg as the file name in the test's folder; its path.
    std::string WriteDrawing(KtDwg& dwg, const std::string& name)
    {
        const Bytes bytes = Save(dwg);
        const std::string path = m_files->String() + "/" + name;
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
        return path;
    }
    // Adds the frame of four lines (0, 0)-(right, top) to dwg, its left and
    // right sides first, for a test to find the drawing's place on the screen.
    static void AddFrame(KtDwg& dwg, double right, double top)
    {
        for (double wx : {0.0, right})
            dwg.GetListMain()->Add(new KtDbLine(KtGePoint3d(wx, 0, 0), KtGePoint3d(wx, top, 0)));
        for (double wy : {0.0, top})
            dwg.GetListMain()->Add(new KtDbLine(KtGePoint3d(0, wy, 0), KtGePoint3d(right, wy, 0)));
    }
    // The layer and pen tables of dwg; false, failing the test, if either
    // is missing.
    static bool LayersAndPens(KtDwg& dwg, KtTbl_LAYER*& layers, KtTbl_PEN*& pens)
    {
        layers = static_cast<KtTbl_LAYER*>(dwg.GetLayerPtr());
        pens = dynamic_cast<KtTbl_PEN*>(dwg.GetPenPtr());
        EXPECT_TRUE(layers && pens);
        return layers && pens;
    }
    // Starts the harness on the drawing at path, more given after it.
    void Start(const std::string& path, const std::vector<std::string>& more = {})
    {
        m_log = PfTestHarnessHome(m_files->Path());
        std::vector<std::string> argv = {KT_DOC_HARNESS, "--open", path};
        argv.insert(argv.end(), more.begin(), more.end());
        m_pid = PfStartProgram(argv).pid;
    }
    // Waits up to 10 seconds for the program to end; status is its exit
    // status then.
    bool WaitForEnd(int& status)
    {
        using namespace std::chrono_literals;
        for (int i = 0; i < 100; ++i) {
            if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_pid = 0;
                return true;
            }
            std::this_thread::sleep_for(100ms); // the pause of a poll
        }
        return false;
    }
    // Waits until the toolkit has drawn every request so far: the window's
    // picture holds across a round trip through the program.
    void Settle()
    {
        EXPECT_TRUE(PfXWaitDrawn(x, m_window)) << "the window was not drawn still: " << x.Error();
    }
    // The window's picture once the toolkit has drawn every request so far,
    // also kept as the screenshot name.
    PfImage Shot(const char* name)
    {
        Settle();
        EXPECT_TRUE(x.KeepScreenshot(m_window, name)) << x.Error();
        return x.Capture(m_window);
    }

    PfXInput x;
    PfXWindow m_window = 0;
    std::unique_ptr<PfTestFolder> m_files;
    std::string m_log;
    pid_t m_pid = 0;

private:
    const char* m_folderName;
};
