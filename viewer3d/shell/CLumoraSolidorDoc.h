#pragma once
// The document of one 3D project window: the extracted project and the
// projects imported beside it, the display and editing flags, opening and
// saving, and the commands of the "&Edit" and "&View" menus and of the
// import submenu, which work on the scene of the active view.
#include <string>

#include <wx/docview.h>

#include "viewer3d/projectfile/C3DProjectFile.h"
#include "viewer3d/shell/SolidorDocCommands.h"

namespace solidor {

class CLumoraSolidorDoc : public wxDocument {
public:
    CLumoraSolidorDoc() = default;

    // A path without ".vd3" is not opened; a refused archive shows message
    // 5525. False closes the new window.
    bool OnOpenDocument(const wxString& filename) override;
    // Writes the project with what the active view's scene holds; a save
    // that fails shows why and leaves the old file as it was.
    bool OnSaveDocument(const wxString& filename) override;
    bool OnNewDocument() override;

    C3DProjectFile& ProjectFile() { return m_projectFile; }
    C3DProjectFile& LeftViewFile() { return m_leftViewFile; }
    C3DProjectFile& RightViewFile() { return m_rightViewFile; }
    C3DProjectFile& BackViewFile() { return m_backViewFile; }
    C3DProjectFile& BackOnlyViewFile() { return m_backOnlyViewFile; }
    void SetModifiedFlag(bool modified = true) { Modify(modified); }

    // The command state the table's rules read, for the active view's scene
    // (none in print preview or without a view).
    CDocCommandState CommandState(const CSolidorSceneLink* link) const;
    // The update handler: whether a document command is enabled and
    // checked; false for an id the document does not carry.
    bool UpdateCommand(int id, const CSolidorSceneLink* link, bool& enabled, bool& checked);
    // The command handler; false when the command is not the document's or
    // is not enabled now (it then does nothing).
    bool RunCommand(int id, CSolidorSceneLink* link);

    CDocFlags m_flags;

private:
    void ToggleGroundTexture(CSolidorSceneLink& link);
    void ToggleTerrainEditing(CSolidorSceneLink& link);
    void ChangeDefaultGroundTexture(CSolidorSceneLink* link);
    void ToggleProjectBackground(CSolidorSceneLink* link);

    C3DProjectFile m_projectFile;
    C3DProjectFile m_leftViewFile;
    C3DProjectFile m_rightViewFile;
    C3DProjectFile m_backViewFile;
    C3DProjectFile m_backOnlyViewFile;

    wxDECLARE_DYNAMIC_CLASS(CLumoraSolidorDoc);
};

// The path a project file name stands for: "a.vd3" or "A.VD3" are projects;
// others are not opened.
bool IsProjectPath(const std::string& path);

// The scene link of the active view of the running program; null without
// one.
CSolidorSceneLink* ActiveSceneLink();

} // namespace solidor
