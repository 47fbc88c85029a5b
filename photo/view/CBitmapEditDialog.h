#pragma once
// The picture editor the user knows as "Object Builder": it is handed a
// picture, shown modally and gives the edited picture back. The window is
// the toolkit's, installed once at start-up as the dialog's runner; without
// one the dialog answers cancelled, as a program without windows would.
#include <memory>
#include <string>

#include "platform/PfBitmap.h"
#include "platform/PfWindow.h"

class CBitmapEditDialog;

// Shows the dialog: non-zero when the user kept the edit (the dialog's
// picture and exit choice then hold what the window gives back), 0 when
// cancelled.
class CBitmapEditRunner {
public:
    virtual ~CBitmapEditRunner() = default;
    virtual int Run(CBitmapEditDialog& dialog) = 0;

    // Borrowed; null when no window library is there.
    static void Install(CBitmapEditRunner* runner);
    static CBitmapEditRunner* Get();
};

class CBitmapEditDialog {
public:
    // How the dialog was opened: from the cut-out menu, from Edit Object in
    // Object Builder, from the Object Builder command.
    enum DialogMode { kModeCutOut = 0, kModeEditObject = 3, kModeObjectBuilder = 4 };
    // The exit choice that asks for a new object made of the edited picture.
    static constexpr int kExitNewObject = 1;

    explicit CBitmapEditDialog(PfWindow* parent = nullptr) : m_pParent(parent) {}
    virtual ~CBitmapEditDialog() = default;
    CBitmapEditDialog(const CBitmapEditDialog&) = delete;
    CBitmapEditDialog& operator=(const CBitmapEditDialog&) = delete;

    // The picture to edit, as a copy drawn over opaque white; the caller
    // keeps its own. Null clears it.
    void SetBitmap(const PfBitmap* bitmap);
    // The edited picture as a new bitmap of the caller's, or null when
    // there is none.
    std::unique_ptr<PfBitmap> GetBitmap() const;

    // Non-zero on OK, 0 on cancel (and without a window library).
    virtual int DoModal(const std::string& title, DialogMode mode);

    // For the window: the picture shown and the one it gives back on OK.
    const PfBitmap* Picture() const { return m_pPicture.get(); }
    void SetEditedPicture(std::unique_ptr<PfBitmap> picture) { m_pPicture = std::move(picture); }
    const std::string& GetTitle() const { return m_strTitle; }
    DialogMode GetMode() const { return m_mode; }
    PfWindow* GetParent() const { return m_pParent; }

    // The catalogue picture file of the edited object, when the caller has
    // one; shown with the picture.
    std::string m_strFileName;
    // What the user chose on leaving with OK: kExitNewObject, or 0.
    int m_nExitChoice = 0;

private:
    PfWindow* m_pParent;
    std::unique_ptr<PfBitmap> m_pPicture;
    std::string m_strTitle;
    DialogMode m_mode = kModeCutOut;
};
