#pragma once
// What the landscape drawing programs' start-up shares: the drawing windows'
// front whose main window carries the program's icon and owns the boxes from
// the moment it exists, and the command line the switches are read from.
#include <cstddef>
#include <string>

#include "core/views/KtViewsFront.h"

class KtApp;
class KtWxUi;

// The start-up's own boxes (Beginner mode, a library's question) come before
// the window is shown; without an owner they would go to the splash window,
// which closes by itself under them. iconPng (iconSize bytes of a PNG
// picture) stays the program's own: the front keeps the pointer.
class LvProgramFront : public KtViewsFront {
public:
    LvProgramFront(KtApp& app, std::string program, KtWxUi& ui, const unsigned char* iconPng, size_t iconSize);

protected:
    wxFrame* MakeMainFrame() override;

private:
    KtWxUi& m_ui;
    const unsigned char* m_iconPng;
    size_t m_iconSize;
};

// The whole command line after the program's name, its words joined by one
// blank.
std::string LvJoinCommandLine(int argc, const char* const* argv);
