#pragma once
// A drawing program's application and drawing windows' front for a window
// test, over the drawing-file fixture: the test's application answers the
// command texts and flags, the settings start from their defaults, and at the
// end the main frame is closed and everything given back, so the next test
// starts as a new program.
#include <memory>

#include "core/document/tests/KtDwgFileFixture.h"
#include "core/settings/KtIni.h"
#include "core/util/KtAppCommands.h"
#include "core/views/KtMDIFrame.h"
#include "core/views/KtViewsFront.h"
#include "core/views/KtViewsState.h"
#include "core/views/tests/KtMenuTestApp.h"
#include "tests/support/platform/PfWxTestEnvironment.h"

class KtDrawingWindowsFixture : public KtDwgFileFixture {
protected:
    void SetUp() override
    {
        KtDwgFileFixture::SetUp();
        m_commandsBefore = KtSetAppCommands(&app);
        KtIni::ResetToDefaults();
        app.m_appName = "Verdigo";
    }
    void TearDown() override
    {
        EndTheFront();
        GiveBackTheProgram();
    }
    // Closes the main frame, lets its windows go and ends the front.
    void EndTheFront()
    {
        if (KtMDIFrame* frame = KtViews().mainFrame)
            frame->Destroy();
        PfWxPump(10, 10);
        front.reset();
    }
    // The application commands and settings as they were, then the fixture's end.
    void GiveBackTheProgram()
    {
        KtSetAppCommands(m_commandsBefore);
        KtIni::ResetToDefaults();
        KtDwgFileFixture::TearDown();
    }

    KtMenuTestApp app;
    std::unique_ptr<KtViewsFront> front;
    KtAppCommands* m_commandsBefore = nullptr;
};
