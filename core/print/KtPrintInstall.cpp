// The printing layer installed into the folders below it.
#include "core/print/KtPrintInstall.h"

#include "core/controls/KtCtl_DrawingScale.h"
#include "core/document/KtDwgPrintValues.h"
#include "core/draw/KtViewportFace.h"
#include "core/print/CAD_PrintValues.h"
#include "core/print/CAD_Scale.h"
#include "core/print/CAD_Sheet.h"
#include "core/print/KtPrinter.h"
#include "core/tables/KtVar.h"
#include "core/views/KtFrameCallees.h"
#include "core/views/KtViewsScaleNamer.h"
#include "platform/PfServiceSlots.h"

namespace {

// A named function rather than a lambda inside KtPrintInstall, because kFrameSlot compares the
// installed pointer with this very address. It narrows the record's 1 or 0 to a bool.
bool ReadDevice()
{
    return KtThePrinter().ReadDevice() != 0;
}

// Returns a copy taken at call time, so a caller sees the name from the latest reading of the
// record.
std::string DeviceName()
{
    return KtThePrinter().device;
}

// The slots below that the printing layer fills: "call" while each holds
// this layer's own answer. The sheet and frame slots only hand theirs back
// when set, so a probe puts the answer straight back.
const PfServiceSlotEntry kDrawingSlot("printer values of the drawings", [] {
    return KtDwgPrintCallsInstalled().updatePrinterValues == &CAD_PrintUpdatePrinterValues ? std::string("call")
                                                                                           : std::string();
});
const PfServiceSlotEntry kSheetSlot("sheet of a new drawing from the printer's page", [] {
    // The setter hands back the previous call, so reading the slot means emptying it for a moment;
    // the next line must refill it before the comparison returns.
    const KtVarSheetDefaultsCall installed = KtVarSetSheetDefaultsCall(nullptr);
    KtVarSetSheetDefaultsCall(installed);
    return installed == &CAD_SheetSetDefaultsForTables ? std::string("call") : std::string();
});
const PfServiceSlotEntry kFrameSlot("printer record of the main frame", [] {
    const KtFramePrintCalls installed = KtFrameSetPrintCalls(KtFramePrintCalls());
    KtFrameSetPrintCalls(installed);
    // Both pointers must match; a table with just one of them replaced reports an empty string.
    return installed.readDevice == &ReadDevice && installed.deviceName == &DeviceName ? std::string("call")
                                                                                      : std::string();
});
const PfServiceSlotEntry kScaleNameSlot("scale names of the command texts", [] {
    return KtViewsGetScaleNamer() == static_cast<KtViewsScaleNamer>(&Scale_ToName) ? std::string("call")
                                                                                    : std::string();
});

} // namespace

void KtPrintInstall()
{
    KtDwgPrintCalls dwg;
    dwg.updatePrinterValues = &CAD_PrintUpdatePrinterValues;
    KtDwgSetPrintCalls(dwg);
    KtVarSetSheetDefaultsCall(&CAD_SheetSetDefaultsForTables);
    KtFramePrintCalls frame;
    frame.readDevice = &ReadDevice;
    frame.deviceName = &DeviceName;
    KtFrameSetPrintCalls(frame);
    KtViewsSetScaleNamer(static_cast<KtViewsScaleNamer>(&Scale_ToName));
    KtCtlSheetCalls sheet;
    sheet.findScale = &CAD_FindCustomScale;
    sheet.findPaper = &CAD_PaperSizeFind;
    sheet.updateSheet = &CAD_UpdateSheetView;
    KtCtlSetSheetCalls(sheet);
    KtDrawSetScaleSplit(&CAD_ScaleSplit);
    // The result is not used, so installation completes without a default printer too; the record
    // then holds the neutral values that KtPrinter::ReadDevice sets first.
    ReadDevice();
}

// Empties the same six slots KtPrintInstall fills, so a slot added there needs its line here as
// well. The printer record is not reset and keeps its last reading.
void KtPrintUninstall()
{
    KtDwgSetPrintCalls(KtDwgPrintCalls());
    KtVarSetSheetDefaultsCall(nullptr);
    KtFrameSetPrintCalls(KtFramePrintCalls());
    KtViewsSetScaleNamer(nullptr);
    KtCtlSetSheetCalls(KtCtlSheetCalls());
    KtDrawSetScaleSplit(nullptr);
}
