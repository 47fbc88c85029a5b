#pragma once
// What the C-callable layer needs of the application object: texts by id,
// the caption of boxes, settings, the active command and the current drawing.
// The application installs its implementation once it exists; until then (and
// in tests without one) the layer works on its own: texts come from the
// string library, settings from the process-wide store, and there is no
// active command and no drawing.
#include <cstdint>
#include <string>

#include "platform/PfStringTable.h"

class PfSettings;

// The codes of KtAppContext::DgeRequest.
inline constexpr int kDgeClear = 0x100;
inline constexpr int kDgeInfo = 0x500;
inline constexpr int kDgeWarning = 0x600;

class KtAppContext {
public:
    virtual ~KtAppContext() = default;

    // The application's overridable string loader: the text of id (from the
    // application's own texts first, then from module; null module: the
    // string library) into buffer, cut to size - 1 bytes at a character
    // boundary. Returns the bytes copied, 0 when the id has no text.
    virtual int LoadStringA(unsigned id, char* buffer, unsigned size, PfInstance module) = 0;
    // The application's title, the caption of its message boxes.
    virtual std::string Title() = 0;
    // The program's current-user key, "Software\Halvern\<product>\<version>".
    virtual std::string ProgramKey() = 0;
    virtual PfSettings& Settings() = 0;
    // Command id of the active command; 0 when there is none.
    virtual int ActiveCommandId() { return 0; }

    // The macro editor's message line: kDgeClear empties it, kDgeInfo and
    // kDgeWarning show text. Nothing while there is no macro editor.
    virtual void DgeRequest(const std::string& /*text*/, int /*code*/) {}
    // A box of the message functions is up (from true until false).
    virtual void SetMessageBoxUp(bool /*up*/) {}

    // The current drawing's comparison tolerance and scale; false when no
    // drawing is current.
    virtual bool GetDrawingTolerance(double& /*tolerance*/, double& /*drawingScale*/) { return false; }
    virtual void SetDrawingTolerance(double /*tolerance*/) {}
};

// Installs the application's context (null: none) and returns the previous one.
KtAppContext* KtSetAppContext(KtAppContext* context);
KtAppContext* KtGetAppContext();

// The settings store of the installed application, else the process store.
PfSettings& KtAppSettings();
// The current user's program key of the installed application, else the one
// composed from the string texts (KtComposeProgramKey(false)).
std::string KtAppProgramKey();
// "Software\Halvern\<product>\<version>" from the string texts; the machine
// form starts with "SOFTWARE\".
std::string KtComposeProgramKey(bool machine);

// The program settings the number formatting, parsing and comparisons read
// (the numbers of KtNumberSettings.h). The settings layer above installs its store once
// when it is loaded; without it, the defaults of a new installation in the
// user's locale are answered.
class KtNumberSettingSource {
public:
    virtual ~KtNumberSettingSource() = default;
    virtual int32_t NumberSetting(int id) = 0;
};
// Installs source (null: none) and returns the one installed before.
KtNumberSettingSource* KtSetNumberSettingSource(KtNumberSettingSource* source);
// A new installation's value of a number setting in the user's locale: what
// is answered while no source is installed.
int32_t KtDefaultNumberSetting(int id);

// The drawing core's own string table (message prefixes and other texts of the core).
PfInstance Kt2_Module();
