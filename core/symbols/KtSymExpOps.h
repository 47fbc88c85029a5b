#pragma once
// The Symbol Explorer's operations on the symbols selected in its list,
// free of any window toolkit: loading them into a drawing, copying them
// into a library, deleting them, changing their library flags, importing a
// drawing file as a symbol, and editing their fields. Questions and
// messages go through the message service (the window bridge).
//
// A symbol that replaces another of its name in a library is written in
// the other's place: the entry keeps its index, its flags and its
// catalogue object id, so references by index and the planner's object
// index stay right, and a failed write leaves the old symbol as it was.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/symbols/KtSymFields.h"

class KtDwg;
class KtSlb;
class KtSlbRO;

// Library entry flags the explorer changes.
inline constexpr uint32_t SLBF_CUSTOMBMP = 0x1;
inline constexpr uint32_t SLBF_DRAWINSERT = 0x2;
inline constexpr uint32_t SLBF_AUTOEXPLODE = 0x4;
inline constexpr uint32_t SLBF_EDITDB = 0x8;

// What an operation works on: on the Symbol tab (0) the library selected
// in the tree, on the Drawings tab (1) the drawing selected there; the
// selected symbols by name, in list order.
struct KtSymExpSource {
    int tab = 0;
    std::string library; // the Symbol tree's selected file (both tabs)
    KtDwg* drawing = nullptr;
    std::vector<std::string> names;
};

// What an operation tells the explorer to note.
struct KtSymExpOutcome {
    bool libraryChanged = false;         // tell the application at the end
    bool currentLibraryModified = false; // the current library was written
    bool dataChanged = false;            // a drawing's data changed
    bool refreshList = false;
};

// The current library (`DefaultSymbolLibrary`).
std::string KtSymExpCurrentLibrary();

// Loads the selected symbols into target (9212 asked for each it has);
// false when none was loaded or the user cancelled.
bool LoadSelSymsToDrawing(const KtSymExpSource& source, KtDwg& target, KtSymExpOutcome& outcome);
// Copies the selected symbols into the library at destination (9213
// asked for each it has); false when the copy could not start.
bool CopySelSymsToLibrary(const KtSymExpSource& source, const std::string& destination, KtSymExpOutcome& outcome);
// Deletes the selected symbols after asking (9648 or 9649): from the
// library, with one ".BAK" copy made before the first deletion, or from
// the drawing. False when nothing was deleted.
bool DeleteSelSyms(const KtSymExpSource& source, KtSymExpOutcome& outcome);
// Deletes every insert of the symbol from the drawing's main list and then
// its definition (one still used inside another symbol stays, 8682).
void DeleteDrawingSymbol(KtDwg& drawing, const std::string& name);

// Makes a symbol of the whole drawing under name; false when a copy failed.
bool MakeSymbolFromDrawing(KtDwg& drawing, const std::string& name);
// Writes the drawing's symbol name into the library (asking before it
// replaces one of that name); false when it is not written.
bool WriteSymbolToLibrary(KtDwg& drawing, const std::string& name, const std::string& library);
// Imports the drawing file as a symbol named after its title into the
// library (the Symbol tree's selected one); false when nothing was written.
bool ImportSymbolFile(const std::string& library, const std::string& drawingFile, KtSymExpOutcome& outcome);

// Library entry flags that every selected symbol the library has carries.
struct KtSymExpFlagStates {
    bool autoExplode = false;
    bool drawInsert = false;
    bool editDb = false;
    bool any = false; // at least one selected symbol was found
};
KtSymExpFlagStates KtSymExpReadFlags(const KtSlbRO& library, const std::vector<std::string>& names);
// Sets flag on every selected symbol the library has, or clears it when
// allSet; nothing on a library of version 256 or lower. False when
// nothing was written.
bool KtSymExpChangeFlag(KtSlb& library, const std::vector<std::string>& names, uint32_t flag, bool allSet);

// Editing the selected symbols' fields: Begin collects the record (the
// fields the symbols share), the dialog edits it, Apply writes the changed
// symbols back in their places.
class KtSymExpFieldEdit {
public:
    KtSymExpFieldEdit();
    ~KtSymExpFieldEdit();
    KtSymExpFieldEdit(const KtSymExpFieldEdit&) = delete;
    KtSymExpFieldEdit& operator=(const KtSymExpFieldEdit&) = delete;

    // False when nothing can be edited (no selection, a read-only library:
    // 9743, a library that does not open).
    bool Begin(const KtSymExpSource& source);
    bool Single() const { return m_single; }
    // The drawing in which the definitions are looked up and edited.
    KtDwg* Target() const { return m_target; }
    KtSymRecord& Record() { return m_record; }
    // Writes the edited symbols back; the outcome says what changed.
    void Apply(KtSymExpOutcome& outcome);

private:
    void ApplyToLibrary(KtSymExpOutcome& outcome);
    void ApplyToDrawing(KtSymExpOutcome& outcome);

    KtSymExpSource m_source;
    std::unique_ptr<KtDwg> m_work;
    std::unique_ptr<KtSlb> m_library;
    KtDwg* m_target = nullptr;
    KtSymRecord m_record;
    bool m_single = false;
};
