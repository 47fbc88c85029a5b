#pragma once
// A frame that records each menu command it is sent, with the code the road
// posted with it, for the tests of posted commands.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/frame.h>

#include <vector>

#include "core/appwx/KtAppWx.h"

struct KtWxArrived {
    int id = 0;
    int code = -1;
    uint32_t keys = 0;
};

class KtWxPostedCommandFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(wxTheApp, nullptr);
        m_frame = new wxFrame(nullptr, wxID_ANY, "Posted commands", wxDefaultPosition, wxSize(200, 150));
        AddToFrame();
        m_frame->Bind(wxEVT_MENU, [this](wxCommandEvent& event) {
            m_arrived.push_back({ event.GetId(), KtWxPostedCode(event), KtWxCommandKeys(event) });
        });
        m_host.SetFrame(m_frame);
    }
    void TearDown() override
    {
        m_frame->Destroy();
        wxTheApp->Yield();
    }
    // What a test adds to the frame (a menu) before its commands are recorded.
    virtual void AddToFrame() {}
    void Deliver()
    {
        wxTheApp->ProcessPendingEvents();
        wxTheApp->Yield();
    }

    KtWxFrameHost m_host;
    wxFrame* m_frame = nullptr;
    std::vector<KtWxArrived> m_arrived;
};
