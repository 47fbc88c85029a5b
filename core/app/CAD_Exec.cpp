/*
 * Looks a program-start error code up in a table of message texts and shows the match in an error
 * box, falling back to a general text that carries the number.
 */
#include "core/app/CAD_Exec.h"

#include "core/util/CAD_Msg.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

struct ExecText {
    uint32_t code;
    unsigned id;
};

constexpr ExecText kExecTexts[] = {
    {0, kIdsOutOfMemoryCondition},
    {2, kIdsFileNotFound},
    {3, kIdsPathNotFound},
    {5, kIdsAttemptToDynamicallyLinkTask},
    {6, kIdsLibraryRequiresSeparateDataSegmentsFor},
    {10, kIdsIncorrectWindowsVersion},
    {11, kIdsNonWindowsOrInvalidEXEFile},
    {14, kIdsUnknownTypeOfEXEFile},
    {15, kIdsAttemptInProtectedModeToLoadAn},
    {16, kIdsAttemptToLoadASecondInstanceOf},
    {17, kIdsAttemptInLargeFrameEMSModeTo},
    {18, kIdsAttemptToLoadProtectedModeProgramIn},
};

} // namespace

KtStatus CAD_ExecErrorReport(uint32_t code, const char* program)
{
    // As with WinExec, 32 itself still counts as an error, and 0 is one too.
    if (code > 32)
        return KT_STATUS_OK;
    const char* shown = program ? program : "";
    for (const ExecText& t : kExecTexts)
        if (t.code == code) {
            CAD_MsgReport(KtStatusMake(t.id, kMsgErrorBox), int(t.id), shown);
            return kExecErrorShown;
        }
    // Codes without a row, such as 31, end here; this text takes the code before the program name.
    CAD_MsgReport(KtStatusMake(kIdsExecFileErrorErrcode, kMsgErrorBox), int(kIdsExecFileErrorErrcode), code, shown);
    return kExecErrorShown;
}

int CAD_GetWindowsPlatform()
{
    return 2;
}
