/*
 * Takes the points picked for a circular array into the shared array settings and starts the array
 * from them.
 */
#include "core/edit/KtCmd_CircleArray.h"

#include "core/edit/CAD_Array.h"
#include "core/edit/CADGET.h"
#include "resources/lexifile/LexifileStringIds.h"

int KtCmd_CircleArrayBaseGetXYZ::OnInputDone(CADGET* request)
{
    CAD_ArraySettings().basePoint = request->points[0];
    CAD_ArrayCircular(GetDwg());
    return 1;
}

int KtCmd_CircleArrayOriginGetXYZ::OnInputDone(CADGET* request)
{
    CAD_ArraySettings().centre = request->points[0];
    return CAD_ArrayCircularFromBase(GetView());
}

void KtCmd_CircleArrayOriginBaseGetXYZ::SaveXYZ(KtEvent* event, unsigned flags, const KtSnap* snap)
{
    // The base counts the point first, so the test below sees 1 right after the base point and
    // changes the prompt for the second pick, the centre.
    KtCmd_GetXYZ::SaveXYZ(event, flags, snap);
    if (NumPointsEntered() == 1)
        SetMsgPrompt(kIdsEnterOriginPoint);
}

int KtCmd_CircleArrayOriginBaseGetXYZ::OnInputDone(CADGET* request)
{
    KtArraySettings& s = CAD_ArraySettings();
    s.basePoint = request->points[0];
    s.centre = request->points[1];
    return CAD_ArrayCircular(GetDwg());
}
