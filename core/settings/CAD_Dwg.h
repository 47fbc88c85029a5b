#pragma once
// Erasing a whole drawing.

// What erasing needs of the drawing and its document (the drawing layer
// implements it).
class KtEraseDrawing {
public:
    virtual ~KtEraseDrawing() = default;
    virtual void MarkModified() = 0;
    virtual void ResetEntityWalk() = 0;
    // Deletes every entity of every list as one undo step, so that one undo
    // brings the drawing back.
    virtual void EraseAllAsOneUndoStep() = 0;
    // Posts a command id to the main window.
    virtual void PostCommand(int id) = 0;
};

// Brings the views up to date after the drawing changed wholesale.
inline constexpr int kCmdUpdateViews = 328;

// With ask, the question "OK to Delete everything?" (confirm as its
// argument) must be answered OK, else false. Then the document is marked
// modified, the entity walk reset, every entity erased in one undo step and
// kCmdUpdateViews posted; true.
bool CAD_DwgEraseAll(const char* confirm, KtEraseDrawing* drawing, bool ask);
