/*
 * Gives tests an application context with settings in a temporary folder, installed before each
 * test and removed after it. Texts come from the test module first, then from Kt_LoadString.
 */
#include "tests/support/kt2/KtTestApp.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "base/lexifile/Lexifile.h"
#include "core/util/CAD_Msg.h"
#include "platform/PfTextCodec.h"

extern const PfModule g_kt2TestModule;

KtTestApp::KtTestApp(std::string settingsFolder)
    : m_folder(std::move(settingsFolder)), m_settings(std::make_unique<PfSettings>(m_folder, m_folder + "-machine"))
{
}

int KtTestApp::LoadStringA(unsigned id, char* buffer, unsigned size, PfInstance module)
{
    if (!buffer || size == 0)
        return 0;
    if (const char* text = g_kt2TestModule.Find(id)) {
        // One byte is held back for the terminator: a buffer of 8 takes at most 7 bytes of text.
        const size_t n = PfTextCodec::CutToBytes(text, size - 1).size();
        std::memcpy(buffer, text, n);
        buffer[n] = '\0';
        return int(n);
    }
    return Kt_LoadString(module, id, buffer, size);
}

bool KtTestApp::GetDrawingTolerance(double& tolerance, double& scale)
{
    if (!hasDrawing)
        return false;
    tolerance = drawingTolerance;
    scale = drawingScale;
    return true;
}

void KtTestApp::RestartSettings()
{
    // Reset first, because plain assignment would build the new store while the old one still
    // existed.
    m_settings.reset();
    m_settings = std::make_unique<PfSettings>(m_folder, m_folder + "-machine");
}

void KtUtilTest::SetUp()
{
    m_tempFolder = std::make_unique<PfTestFolder>("kt2");
    m_folder = m_tempFolder->String();
    m_app = std::make_unique<KtTestApp>(m_folder + "/Halvern");
    KtSetAppContext(m_app.get());
    CAD_MsgLoadMasked(); // an empty list for every test
}

void KtUtilTest::TearDown()
{
    // The context is unset before its object dies, and the folder goes last because the settings
    // were opened inside it.
    KtSetAppContext(nullptr);
    m_app.reset();
    m_tempFolder.reset();
}
