#pragma once
// What inserting pictures and lights asks of the image editor around the
// editing view: the catalogue's record, sizes and light data of an object,
// the application log, the view window's screen mapping, the cut-out menu
// and the Object Builder. The shell installs its own at start-up; without
// one inserting works against these defaults, which answer as a program
// without a catalogue, a log or windows would.
#include <memory>
#include <string>
#include <vector>

#include "photo/document/CObjectData.h"
#include "platform/PfGdiTypes.h"

class CDocView;
class PfBitmap;
class PfWindow;

// The choices of the cut-out menu; a dismissed menu answers kCutOutNone.
inline constexpr int kCutOutNone = 0;
inline constexpr int kCutOutCreate = 1000;
inline constexpr int kCutOutCancel = 1001;
inline constexpr int kCutOutObjectBuilder = 1002;

// Codes of the application log used here.
inline constexpr int kLogRectangleObject = 8;
inline constexpr int kLogScissorObject = 9;

class CInsertServices {
public:
    virtual ~CInsertServices() = default;

    // The installed services, or the defaults while none are.
    static CInsertServices& Get();
    // Borrowed; null goes back to the defaults.
    static void Install(CInsertServices* services);

    // The object's catalogue record (left empty for an id not in the
    // catalogue); the season name of the picture.
    virtual std::string GetObjectData(int /*objectId*/, CObjectData& /*record*/, int /*pictureIndex*/)
    {
        return std::string();
    }
    // The object's plant sizes and its default size; 1 and the outputs
    // untouched without a catalogue.
    virtual int GetPlantSizes(int /*objectId*/, std::vector<std::string>& /*sizes*/, std::string& /*defaultSize*/)
    {
        return 1;
    }
    // The light type of a subcategory (500 to 508), 0 when it is in no
    // light list.
    virtual int GetLightType(int /*subcategoryId*/) { return 0; }
    // The display-light shape of the object's Lighting record; the shape
    // stays as it is without one.
    virtual void ReadLightingRecord(int /*objectId*/, CDisplayLightData& /*shape*/) {}
    virtual void LogError(int /*code*/, const char* /*detail*/) {}

    // A screen point of the view's window in its client coordinates; the
    // point unchanged without a window.
    virtual tagPOINT ScreenToClient(CDocView& /*view*/, tagPOINT point) { return point; }
    // Lets the window handle what is waiting for it before a cut-out goes on.
    virtual void HandlePendingEvents() {}
    // The cut-out menu at the pointer; withPatterns adds the "Create
    // &Pattern" popup. The chosen command, kCutOutNone when dismissed.
    virtual int ChooseCutOut(CDocView& /*view*/, bool /*withPatterns*/) { return kCutOutCreate; }
    // The Object Builder on the picture; true and the edited picture in
    // picture when the user kept the edit.
    // The Object Builder's dialog, titled "Object Builder", in its cut-out
    // mode, over the view's window (DialogParent).
    virtual bool EditInObjectBuilder(CDocView& view, std::unique_ptr<PfBitmap>& picture);
    // The window the view's dialogs belong to; none without windows.
    virtual PfWindow* DialogParent(CDocView& /*view*/) { return nullptr; }
};
