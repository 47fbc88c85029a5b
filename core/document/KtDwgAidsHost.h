#pragma once
// What entities ask of the application beyond their drawing, answered from
// the drawing library: the marker table's rows (their names and the unit
// boxes of their shapes), the drawing the user works in, whether the
// program works in 3D and whether the program's macro host runs a macro.
// The answers that belong to the windows and the field display keep the
// entities' own defaults until those subsystems provide them. Installed at
// start-up through KtDwgInstallServices.
#include "core/entities/KtDbEntityAids.h"

class KtDwgAidsHost : public KtEntityAidsHost {
public:
    KtDbDrawing* ActiveDrawing() override;
    bool MarkerRow(std::int32_t type, std::string* name, KtGeBox2d* unitBox) override;
    bool ParseMarker(const std::string& name, std::int32_t& type) override;
    bool MacroRunning() override;
    bool Is3D() override;
    // The drawing's painter switches (its ChangeLayer, ChangeColor,
    // ChangeWidth, ChangeStyle and ChangePattern variables); none for an
    // entity host that is no drawing's.
    KtMatchSwitches MatchSwitches(KtDbDrawing* drawing) override;
};
