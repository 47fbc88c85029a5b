// The editing view's Undo and Redo: one step of the history of the view's
// undo document in the application's undo manager.
#include "photo/document/CUndoManager.h"
#include "photo/view/CDocView.h"
#include "photo/view/CViewWindow.h"

void CDocView::OnEditUndo()
{
    CancelTracking();
    CUndoManager* manager = CLumoraViewApp::Get().GetUndoManager();
    if (manager && GetUndoDocument())
        manager->Undo(GetUndoDocument(), 1);
}

void CDocView::OnEditRedo()
{
    CancelTracking();
    CUndoManager* manager = CLumoraViewApp::Get().GetUndoManager();
    if (manager && GetUndoDocument())
        manager->Redo(GetUndoDocument(), 1);
}

bool CDocView::CanEditUndo() const
{
    CUndoManager* manager = CLumoraViewApp::Get().GetUndoManager();
    return manager && GetUndoDocument() && manager->CanUndo(GetUndoDocument(), 1);
}

bool CDocView::CanEditRedo() const
{
    CUndoManager* manager = CLumoraViewApp::Get().GetUndoManager();
    return manager && GetUndoDocument() && manager->CanRedo(GetUndoDocument(), 1);
}

void CDocView::TakeFocus()
{
    if (CViewWindow* window = GetWindow())
        window->TakeKeyboardFocus();
}
