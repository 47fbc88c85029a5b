#pragma once
// The points a circular array asks after its dialog: the base point of the
// selection, the centre, or both (base point first). Each takes its points
// into the array settings and builds the array.
#include "core/edit/KtCmd_GetXYZ.h"

// One point: the base point; then the array.
class KtCmd_CircleArrayBaseGetXYZ : public KtCmd_GetXYZ {
public:
    int OnInputDone(CADGET* request) override;
};

// One point: the centre; then the base point by the base choice and the array.
class KtCmd_CircleArrayOriginGetXYZ : public KtCmd_GetXYZ {
public:
    int OnInputDone(CADGET* request) override;
};

// Two points: the base point, then the centre; then the array.
class KtCmd_CircleArrayOriginBaseGetXYZ : public KtCmd_GetXYZ {
public:
    void SaveXYZ(KtEvent* event, unsigned flags, const KtSnap* snap) override;
    int OnInputDone(CADGET* request) override;
};
