#pragma once
// The bit words every command id carries: the command flag word (CMF_), the
// menu flag word (MNF_) and the application flag words (CAF_) they are read
// against. Declared here, at the bottom of the drawing core, because the
// entity lists and the bars read them as well as the application object.
#include <cstdint>

// ---- Command flag word: what kind of command an id is ----------------------
inline constexpr uint32_t CMF_EXIST = 0x1;              // a command of this program
inline constexpr uint32_t CMF_BASE = 0x2;               // the base command at the bottom of the stack
inline constexpr uint32_t CMF_EVTPROC = 0x4;            // an interactive command object of the factory
inline constexpr uint32_t CMF_DRAW = 0x8;               // a drawing command (repeated by the repeat-draw command)
inline constexpr uint32_t CMF_PARENTHETIC = 0x10;       // runs on top of the active command
inline constexpr uint32_t CMF_DIALOG = 0x20;            // opens a dialog
inline constexpr uint32_t CMF_RECURSIVE = 0x40;
inline constexpr uint32_t CMF_VIEW = 0x80;              // a view operation
inline constexpr uint32_t CMF_GRAYSELECTION = 0x100;    // keeps the active command, hides the grips
inline constexpr uint32_t CMF_NOCANCEL = 0x200;         // keeps the active command
inline constexpr uint32_t CMF_NOTOOL = 0x400;           // marks no tool button
inline constexpr uint32_t CMF_EVTCMD = 0x800;           // handed to the active command
inline constexpr uint32_t CMF_DOCCMD = 0x1000;          // a system command the frame keeps to itself
inline constexpr uint32_t CMF_ANYDRAWING = 0x2000;
inline constexpr uint32_t CMF_SIMPLECMD = 0x4000;       // a one-shot command
inline constexpr uint32_t CMF_EDIT = 0x8000;            // an editing command (repeated by the repeat-edit command)
inline constexpr uint32_t CMF_PRIMARY = 0x10000;        // a primary command
inline constexpr uint32_t CMF_EXPOSE = 0x20000;         // listed to the user
inline constexpr uint32_t CMF_DCE = 0x40000;            // its menu item depends on the selected entity's kind
inline constexpr uint32_t CMF_SDS = 0x80000;
inline constexpr uint32_t CMF_MACRO = 0x100000;
inline constexpr uint32_t CMF_NODRAWINPUT = 0x200000;   // a drawing command without point-input defaults
inline constexpr uint32_t CMF_2DOR3D = 0x400000;
inline constexpr uint32_t CMF_NOCURSORSNAPLOCK = 0x800000;
inline constexpr uint32_t CMF_3DONLY = 0x1000000;
inline constexpr uint32_t CMF_KEEPSNAPONPOP = 0x2000000; // hands its snap mode on when it ends
inline constexpr uint32_t CMF_NOUSERSNAPCHANGE = 0x4000000; // while active, snap-changing commands are disabled
inline constexpr uint32_t CMF_KEEPPRIMARY = 0x8000000;  // ends what is above the primary command, keeps it
inline constexpr uint32_t CMF_RESUMENOTIFY = 0x10000000; // its end request tells the resumed command

// ---- Menu flag word: what the drawing must offer ----------------------------
inline constexpr uint32_t MNF_REQUIRESSELECTION = 0x1;
inline constexpr uint32_t MNF_REQUIRESMARQUEE = 0x2;
inline constexpr uint32_t MNF_REQUIRESDOCUMENT = 0x4;
inline constexpr uint32_t MNF_REQUIRESDWGDATA = 0x8;
inline constexpr uint32_t MNF_REQUIRESLAYERDATA = 0x10;
inline constexpr uint32_t MNF_REQUIRESANYFIELD = 0x20;
inline constexpr uint32_t MNF_REQUIRESCBDATA = 0x40;
inline constexpr uint32_t MNF_ENABLEINMACRO = 0x80;
inline constexpr uint32_t MNF_DISABLEDBYAPP = 0x200;
inline constexpr uint32_t MNF_REQUIRESVIEW = 0x400;
inline constexpr uint32_t MNF_REQUIRESTABLET = 0x800;
inline constexpr uint32_t MNF_REQUIRESNETWORK = 0x1000;
inline constexpr uint32_t MNF_REQUIRESSYMBOL = 0x2000;
inline constexpr uint32_t MNF_REQUIRESFIELD = 0x4000;
inline constexpr uint32_t MNF_DISABLEONEMBEDDED = 0x8000;
inline constexpr uint32_t MNF_SUSPENDTABLET = 0x10000;
inline constexpr uint32_t MNF_DISABLEONENTITY = 0x20000;
inline constexpr uint32_t MNF_REQUIRESONEINSELECTION = 0x40000;
inline constexpr uint32_t MNF_DYNAMICTEXT = 0x80000;
inline constexpr uint32_t MNF_NOIPSERVER = 0x100000;
inline constexpr uint32_t MNF_REQUIRES3DDOCUMENT = 0x200000;
inline constexpr uint32_t MNF_REQUIRES2DDOCUMENT = 0x400000;
inline constexpr uint32_t MNF_EMBEDDEDONLY = 0x800000;
inline constexpr uint32_t MNF_NOEMBEDDED = 0x1000000;
inline constexpr uint32_t MNF_SNAPCHANGE = 0x2000000;
inline constexpr uint32_t MNF_REQUIRESMANYINSELECTION = 0x4000000;

// ---- Application flag words ---------------------------------------------------
// The first word.
inline constexpr uint32_t CAF_NOMACRORUN = 0x1;
inline constexpr uint32_t CAF_NOMACROEDIT = 0x2;
inline constexpr uint32_t CAF_NOOLESERVER = 0x20;
inline constexpr uint32_t CAF_SINGLEINSTANCE = 0x40;
inline constexpr uint32_t CAF_NOSTARTDOC = 0x80; // no new drawing at start-up
inline constexpr uint32_t CAF_3D = 0x200;
inline constexpr uint32_t CAF_NOEDIT = 0x400;
inline constexpr uint32_t CAF_NOPROPERTYBAR = 0x800;
inline constexpr uint32_t CAF_NORECOVERY = 0x10000;  // no recovery files, no auto-save
inline constexpr uint32_t CAF_EASTASIAN = 0x80000;   // never set here: texts are UTF-8
inline constexpr uint32_t CAF_SDI = 0x1000000;
// The second word: the planner's bit. Its help file has no "_1" suffix, it
// answers the command-name range 15000-15998, and it draws the entities'
// field values itself (RenderDBA).
inline constexpr uint32_t kAppFlags2Planner = 0x2000000;

// One bit name of the tables above and its value, for the readers of the
// command data table and for messages.
struct KtCmdBitName {
    const char* name;
    uint32_t bit;
};
inline constexpr KtCmdBitName kCmfBitNames[] = {{"CMF_EXIST", CMF_EXIST}, {"CMF_BASE", CMF_BASE},
    {"CMF_EVTPROC", CMF_EVTPROC}, {"CMF_DRAW", CMF_DRAW}, {"CMF_PARENTHETIC", CMF_PARENTHETIC},
    {"CMF_DIALOG", CMF_DIALOG}, {"CMF_RECURSIVE", CMF_RECURSIVE}, {"CMF_VIEW", CMF_VIEW},
    {"CMF_GRAYSELECTION", CMF_GRAYSELECTION}, {"CMF_NOCANCEL", CMF_NOCANCEL}, {"CMF_NOTOOL", CMF_NOTOOL},
    {"CMF_EVTCMD", CMF_EVTCMD}, {"CMF_DOCCMD", CMF_DOCCMD}, {"CMF_ANYDRAWING", CMF_ANYDRAWING},
    {"CMF_SIMPLECMD", CMF_SIMPLECMD}, {"CMF_EDIT", CMF_EDIT}, {"CMF_PRIMARY", CMF_PRIMARY},
    {"CMF_EXPOSE", CMF_EXPOSE}, {"CMF_DCE", CMF_DCE}, {"CMF_SDS", CMF_SDS}, {"CMF_MACRO", CMF_MACRO},
    {"CMF_NODRAWINPUT", CMF_NODRAWINPUT}, {"CMF_2DOR3D", CMF_2DOR3D},
    {"CMF_NOCURSORSNAPLOCK", CMF_NOCURSORSNAPLOCK}, {"CMF_3DONLY", CMF_3DONLY},
    {"CMF_KEEPSNAPONPOP", CMF_KEEPSNAPONPOP}, {"CMF_NOUSERSNAPCHANGE", CMF_NOUSERSNAPCHANGE},
    {"CMF_KEEPPRIMARY", CMF_KEEPPRIMARY}, {"CMF_RESUMENOTIFY", CMF_RESUMENOTIFY}};
inline constexpr KtCmdBitName kMnfBitNames[] = {{"MNF_REQUIRESSELECTION", MNF_REQUIRESSELECTION},
    {"MNF_REQUIRESMARQUEE", MNF_REQUIRESMARQUEE}, {"MNF_REQUIRESDOCUMENT", MNF_REQUIRESDOCUMENT},
    {"MNF_REQUIRESDWGDATA", MNF_REQUIRESDWGDATA}, {"MNF_REQUIRESLAYERDATA", MNF_REQUIRESLAYERDATA},
    {"MNF_REQUIRESANYFIELD", MNF_REQUIRESANYFIELD}, {"MNF_REQUIRESCBDATA", MNF_REQUIRESCBDATA},
    {"MNF_ENABLEINMACRO", MNF_ENABLEINMACRO}, {"MNF_DISABLEDBYAPP", MNF_DISABLEDBYAPP},
    {"MNF_REQUIRESVIEW", MNF_REQUIRESVIEW}, {"MNF_REQUIRESTABLET", MNF_REQUIRESTABLET},
    {"MNF_REQUIRESNETWORK", MNF_REQUIRESNETWORK}, {"MNF_REQUIRESSYMBOL", MNF_REQUIRESSYMBOL},
    {"MNF_REQUIRESFIELD", MNF_REQUIRESFIELD}, {"MNF_DISABLEONEMBEDDED", MNF_DISABLEONEMBEDDED},
    {"MNF_SUSPENDTABLET", MNF_SUSPENDTABLET}, {"MNF_DISABLEONENTITY", MNF_DISABLEONENTITY},
    {"MNF_REQUIRESONEINSELECTION", MNF_REQUIRESONEINSELECTION}, {"MNF_DYNAMICTEXT", MNF_DYNAMICTEXT},
    {"MNF_NOIPSERVER", MNF_NOIPSERVER}, {"MNF_REQUIRES3DDOCUMENT", MNF_REQUIRES3DDOCUMENT},
    {"MNF_REQUIRES2DDOCUMENT", MNF_REQUIRES2DDOCUMENT}, {"MNF_EMBEDDEDONLY", MNF_EMBEDDEDONLY},
    {"MNF_NOEMBEDDED", MNF_NOEMBEDDED}, {"MNF_SNAPCHANGE", MNF_SNAPCHANGE},
    {"MNF_REQUIRESMANYINSELECTION", MNF_REQUIRESMANYINSELECTION}};

// ---- The system commands of a frame window --------------------------------------
inline constexpr int SC_SIZE = 0xF000;
inline constexpr int SC_MOVE = 0xF010;
inline constexpr int SC_MINIMIZE = 0xF020;
inline constexpr int SC_MAXIMIZE = 0xF030;
inline constexpr int SC_NEXTWINDOW = 0xF040;
inline constexpr int SC_PREVWINDOW = 0xF050;
inline constexpr int SC_CLOSE = 0xF060;
inline constexpr int SC_VSCROLL = 0xF070;
inline constexpr int SC_HSCROLL = 0xF080;
inline constexpr int SC_MOUSEMENU = 0xF090;
inline constexpr int SC_KEYMENU = 0xF100;
inline constexpr int SC_ARRANGE = 0xF110;
inline constexpr int SC_RESTORE = 0xF120;
inline constexpr int SC_TASKLIST = 0xF130;
