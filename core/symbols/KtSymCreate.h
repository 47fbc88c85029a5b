#pragma once
// Making a symbol definition of the selected entities, free of any window
// toolkit: the creation state shared by the "Create Symbol Definition"
// wizard, its base-point command and AddSymbolToSLB; the wizard's page flow
// by page id; the checks of the name and of the library path; and the
// base-point command that builds the definition and stores it in the
// library.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/edit/KtCmd_GetXYZ.h"
#include "core/symbols/KtSymFields.h"
#include "geometry/primitives/KtGeExtent.h"

class KtDwg;
class KtSlb;
class KtView;

// The command that runs the wizard, and the one whose text is its caption.
inline constexpr int kCmdIdCreateSymbol = 174;
inline constexpr int kCmdIdCreateSymbolCaption = 351;
// The wizard's pages.
inline constexpr int kSymCreatePageName = 2013;
inline constexpr int kSymCreatePageAutoFields = 2014;
inline constexpr int kSymCreatePageInDrawing = 2015;
inline constexpr int kSymCreatePageOnly3D = 2016;
inline constexpr int kSymCreatePageCompare = 2017;
inline constexpr int kSymCreatePageInLibrary = 2018;
inline constexpr int kSymCreatePageReminder = 2019;
// Next leading nowhere: the wizard finishes.
inline constexpr int kSymCreateFinish = 0;
// Controls of the pages.
inline constexpr int kSymCreateNameEdit = 2837;
inline constexpr int kSymCreateMethodList = 2834;
inline constexpr int kSymCreateSaveCheck = 2838;
inline constexpr int kSymCreateBrowse = 3127;
inline constexpr int kSymCreateLibraryCombo = 3128;
inline constexpr int kSymCreateTypeCombo = 2839;
inline constexpr int kSymCreateDescriptionEdit = 2835;
inline constexpr int kSymCreateHyperlinkEdit = 3024;
inline constexpr int kSymCreateFieldsText = 2842;
inline constexpr int kSymCreateFieldsButton = 2836;
inline constexpr int kSymCreatePreview = 2654;
inline constexpr int kSymCreateUseExisting = 3141;
inline constexpr int kSymCreateUseEntered = 3142;
inline constexpr int kSymCreatePicture = 2957;
// The application style flag that leaves libraries out of the wizard.
inline constexpr uint32_t kSymCreateStyleNoLibrary = 0x10000;

// How the base point is found.
enum KtSymBasepoint : int {
    kSymBasepointLowerLeft = 1,
    kSymBasepointCentre = 2,
    kSymBasepointSelect = 3,
};

// The one creation state of the process; its values survive between runs.
struct KtSymCreateState {
    std::string savedName; // SymbolName when the wizard opened
    int basepointMethod = kSymBasepointSelect;
    bool saveInLibrary = false;
    std::string libraryPath;
    std::unique_ptr<KtSlb> library; // opened for writing by the path check
    bool askReplace = true;
    std::string type;
    std::string description;
    std::string hyperlink;
    KtSymFieldList fields;
    bool replaceExisting = false;
    bool finished = false;
    bool useExistingAutoFields = false;
    int backFromLibraryPage = kSymCreatePageAutoFields;
    int backFromReminderPage = kSymCreatePageAutoFields;

    // What each create-symbol command starts with.
    void BeginRun();
    void CloseLibrary();
};
KtSymCreateState& KtSymCreate();

// What the pages' decisions depend on.
struct KtSymCreateFacts {
    bool nameInDrawing = false;    // a definition of the name exists
    bool drawingHas2D = false;     // ... with entities in its plan list
    bool libraryHasName = false;   // saving, and the library holds the name
    bool autoFieldsDiffer = false; // the existing type, description or hyperlink differ
};

// The page Next leads to from page (kSymCreateFinish: the wizard ends);
// notes in state the page that Back returns to from the library and the
// reminder pages.
int KtSymCreateNextPage(int page, const KtSymCreateFacts& facts, KtSymCreateState& state);
// The page Back leads to.
int KtSymCreateBackPage(int page, const KtSymCreateState& state);
// Whether page offers Next (else Finish) beside Back.
bool KtSymCreateOffersNext(int page, const KtSymCreateFacts& facts, const KtSymCreateState& state);
// The facts of a drawing for the name (and of the state's library).
KtSymCreateFacts KtSymCreateFactsOf(KtDwg& drawing, const std::string& name, const KtSymCreateState& state);

// The name typed on page 2013, trimmed and cut to 63 characters; 0 when it
// may be used, else the message to show (8681 empty; 9680 the selection
// holds an insert of it at any depth).
int KtSymCreateCheckName(KtDwg& drawing, const std::string& typed, std::string& name);

// The library path typed or chosen: an empty path or one that cannot be a
// library file (a folder, a device, a pipe; an extension other than
// ".slb") fails with 9211; without an extension it gets ".slb", and a
// file beside it whose extension differs only in case is that library; a
// bare name goes into the libraries' folder; a read-only file fails with
// 9505; a missing one is created after 9439 (Yes). The library is opened
// for writing into state.library. False, with the message shown, when it
// cannot be used.
bool KtSymCreateCheckLibrary(const std::string& typed, KtSymCreateState& state, bool ask = true);

// The extent of the selected entities; false when none is selected.
bool KtSymCreateSelectionExtent(KtDwg& drawing, KtGeExtent& extent);

// The base-point command: its OnInputDone builds the definition from the
// selection moved by minus the point, and saves it in the library.
class KtCmd_SymbolCreateGetXYZ : public KtCmd_GetXYZ {
public:
    int Init(unsigned wParam, long lParam) override;
    void End(unsigned wParam, long lParam) override;
    int OnInputDone(CADGET* request) override;
    // Builds the definition with base as its base point (OnInputDone's work).
    bool Create(KtDwg& drawing, const KtGePoint3d& base);
    int Created() const { return created; }

private:
    int created = 0;
};

// What creating a symbol tells the application, which this folder cannot
// reach; the program installs it at start-up.
struct KtSymCreateAppCalls {
    bool (*symbolLibraryChanged)(const char* path) = nullptr;
    // Posts command 328 (the views redraw the replaced definition).
    void (*postCommand)(int command) = nullptr;
};
KtSymCreateAppCalls KtSymCreateSetAppCalls(KtSymCreateAppCalls calls);

// Puts path first in the recent libraries (settings 222-229).
void KtSymCreatePutRecentLibrary(const std::string& path);

// After the wizard ended with Finish: the base point by the method (1 and 2
// at once, 3 asked in view), then the definition. False when nothing is
// made now (for method 3: when the point could not be asked).
bool KtSymCreateAfterWizard(KtDwg& drawing, KtView* view);

// The macro form: makes the selection a symbol named name of the type and
// description and stores it in the library at path (made when absent);
// method 1 the extent's lower-left corner, 2 its 3D centre, 3 asks (and
// answers true at once), anything else the origin. The library path must
// end in ".slb" and be absent or a regular file (else 9211).
bool AddSymbolToSLB(KtDwg& drawing, const char* name, const char* type, const char* description,
    const char* libraryPath, int method, bool replace, KtView* view = nullptr);
