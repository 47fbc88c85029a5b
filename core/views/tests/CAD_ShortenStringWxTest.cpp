// A text fitted into a control's width, measured in the control's own font
// by Pango (the toolkit on a display, no person's input).
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/stattext.h>

#include <string>

#include "core/views/CAD_ShortenString.h"
#include "tests/support/platform/PfWxTestEnvironment.h"

namespace {

int WidthIn(wxWindow& window, const std::string& text)
{
    return window.GetTextExtent(wxString::FromUTF8(text)).GetWidth();
}

TEST(CAD_ShortenStringWxTest, APathFitsTheControlInItsOwnFont)
{
    ASSERT_NE(wxTheApp, nullptr);
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Shorten", wxDefaultPosition, wxSize(400, 120));
    auto* label = new wxStaticText(frame, wxID_ANY, "");
    // A large font: widths in the default font of the frame would differ.
    label->SetFont(wxFont(wxFontInfo(20).Family(wxFONTFAMILY_SWISS)));
    frame->Show();
    PfWxPump(20);

    const std::string path = "/home/gardener/Designs/Front garden with the new terrace, \xC3\xA9t\xC3\xA9 2026.vdg";
    const int whole = WidthIn(*label, path);
    ASSERT_GT(whole, 300);
    const int room = whole / 2;
    const std::string fitted = CAD_ShortenString(label, path, static_cast<uint32_t>(room));
    EXPECT_LE(WidthIn(*label, fitted), room) << fitted;
    EXPECT_NE(fitted.find("..."), std::string::npos) << fitted;
    EXPECT_EQ(fitted.substr(0, 6), "/home/") << fitted;
    EXPECT_EQ(fitted.substr(fitted.size() - 4), ".vdg") << fitted;
    EXPECT_TRUE(wxString::FromUTF8(fitted).length() > 0) << "whole UTF-8 characters";
    // The same text fitted in the frame's smaller font keeps more of it.
    const std::string inFrame = CAD_ShortenString(frame, path, static_cast<uint32_t>(room));
    EXPECT_GT(inFrame.size(), fitted.size());
    EXPECT_EQ(CAD_ShortenString(label, path, static_cast<uint32_t>(whole)), path);
    EXPECT_EQ(CAD_ShortenString(nullptr, path, 10), path);
    frame->Destroy();
    PfWxPump(20);
}

} // namespace
