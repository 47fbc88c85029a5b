// The printing layer installed into the folders below it.
#include "core/print/KtPrintInstall.h"

#include "core/document/KtDwgPrintValues.h"
#include "core/print/CAD_PrintValues.h"
#include "core/print/CAD_Scale.h"
#include "core/print/CAD_Sheet.h"
#include "core/print/KtPrinter.h"
#include "core/tables/KtVar.h"
#include "core/views/KtFrameCallees.h"
#include "core/views/KtViewsScaleNamer.h"

namespace {

bool ReadDevice()
{
    return KtThePrinter().ReadDevice() != 0;
}

std::string DeviceName()
{
    return KtThePrinter().device;
}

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
    ReadDevice();
}

void KtPrintUninstall()
{
    KtDwgSetPrintCalls(KtDwgPrintCalls());
    KtVarSetSheetDefaultsCall(nullptr);
    KtFrameSetPrintCalls(KtFramePrintCalls());
    KtViewsSetScaleNamer(nullptr);
}
