#pragma once
// The desktop's registration of a program's document types, in place of the
// file types and programs kept in the Windows registry: one shared-MIME-info
// package per type under $XDG_DATA_HOME/mime/packages/ and the program's
// desktop entry under $XDG_DATA_HOME/applications/ (an unset or relative
// XDG_DATA_HOME gives $HOME/.local/share). The desktop's caches are refreshed by
// update-mime-database and update-desktop-database when they are installed.
#include <string>
#include <vector>

struct PfShellFileType {
    std::string mimeType;                // "application/x-vozuruz-symbol"
    std::string comment;                 // what a file manager shows: "Vozuruz Symbol Library"
    std::vector<std::string> extensions; // ".slb", with or without the dot, any case
    // Text the user may read and edit elsewhere (a macro): a kind of
    // text/plain, which also lets the desktop prefer this type over another
    // text type with the same extension.
    bool text = false;
};

struct PfShellProgram {
    std::string vendor;  // "halvern": the first part of every file name written
    std::string id;      // the desktop entry's id without ".desktop": "halvern-vozuruz"
    std::string name;    // the program's name as menus show it
    std::string program; // the executable's path
    // The program's icon, the bytes of a square PNG picture (empty: none). It
    // is written as icons/hicolor/<size>x<size>/apps/<id>.png below the data
    // folder, and the entry and every type of the program name it.
    std::string iconPng = {};
};

// The side of a square PNG picture from its header; 0 for anything else.
int PfSquarePngSize(const std::string& png);

// "application/x-" and the type id in lower case, every character but a
// letter, a digit, '+' and '-' turned into '-': "Tessary.Landscape" gives
// "application/x-tessary-landscape".
std::string PfMimeTypeOf(const std::string& typeId);

// The folder the registration is written below; empty when neither
// XDG_DATA_HOME nor HOME is an absolute path.
std::string PfXdgDataHome();

// Writes the program's icon when it has one, the package of each type,
// "<vendor>-<subtype>.xml", and the desktop entry of program, which opens
// every type given; then refreshes the caches. An icon that is no square PNG
// picture is refused before anything is written.
// Each file is written whole or not at all. False, with the reason in error
// (when given), when a text cannot be written into these files (a line
// break in a name or a path), a file cannot be written or a tool reports a
// failure; a missing tool is no failure.
bool PfRegisterShellTypes(const PfShellProgram& program, const std::vector<PfShellFileType>& types,
                          std::string* error = nullptr);
