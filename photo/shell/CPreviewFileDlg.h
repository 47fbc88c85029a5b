#pragma once
// The image editor's open and save dialog: the dialog toolkit's file dialog
// with the caller's types, title, folder and name; an open dialog previews
// the selected file (a project file shows its stored thumbnail), a save
// dialog has no preview; in fixed-name mode only the folder is chosen.
#include <cstdint>
#include <string>

#include "platform/PfWindow.h"

namespace pictavo {

// The system dialog's flags the callers pass.
inline constexpr std::uint32_t OFN_OVERWRITEPROMPT = 0x2;
inline constexpr std::uint32_t OFN_HIDEREADONLY = 0x4;

class CPreviewFileDlg {
public:
    // filter: "Name (*.a)|*.a|Other (*.b)|*.b|"; an empty filter offers
    // "*.<defaultExtension>". title empty: the toolkit's own title.
    CPreviewFileDlg(bool open, std::string defaultExtension, std::string fileName, std::uint32_t flags,
                    std::string filter, PfWindow* parent, std::string title = {}, bool fixedName = false);

    // The folder the list starts in (the current folder when empty or gone).
    std::string m_strInitialDir;

    // 1 (IDOK) when a file was chosen, 2 (IDCANCEL) otherwise.
    int DoModal();
    // The chosen path, after IDOK.
    const std::string& GetPathName() const { return m_path; }
    // The chosen type's position in the filter, from 1.
    int GetFilterIndex() const { return m_filterIndex; }

    std::uint32_t GetFlags() const { return m_flags; }
    bool IsPreviewOn() const { return m_bPreview; }
    bool IsFixedName() const { return m_bFixedName; }
    // The last preview drawn came from a project file.
    bool IsProjectPreviewShown() const { return m_bProjectPreview; }

private:
    bool m_bOpen;
    bool m_bPreview;
    bool m_bProjectPreview = false;
    bool m_bFixedName;
    std::string m_defaultExtension;
    std::string m_initialName;
    std::uint32_t m_flags;
    std::string m_filter;
    PfWindow* m_parent;
    std::string m_title;
    std::string m_path;
    int m_filterIndex = 0;
};

} // namespace pictavo
