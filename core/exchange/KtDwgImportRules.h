#pragma once
// The rules by which an imported file's header variables, layer flags and
// unit choice become the drawing's: small functions of plain values, so
// that the import driver and its tests share them.
#include <string>

// The unit entries of the Import Options dialog, in list order: inches,
// feet, meters, centimeters, millimeters, custom.
inline constexpr int kImportUnitCustom = 5;
inline constexpr int kImportUnitCount = 6;
// File units per inch of entry index (0 ... 4); 0 for custom and others.
double KtImportUnitFactor(int index);
// The entry whose factor equals factor exactly; custom when none does.
int KtImportUnitIndex(double factor);

// ANGBASE: 1 (compass) when it is not zero within 1e-6.
int KtImportAnglesCompass(double angbase);
// AUNITS: 1, 3 and 4 stay, every other value becomes 0.
int KtImportAngularType(int aunits);
// LUPREC clamped to -1 ... 7.
int KtImportLinearDecPrec(int luprec);
// DIMTAD 1 gives 0, every other value 1.
int KtImportDimTextLocation(int dimtad);
// ORTHOMODE on gives 4, off 0.
int KtImportSnapLockMode(int orthomode);
// A chamfer distance or fillet radius of the file: true, with the value in
// the drawing's units, when it is above zero (not zero within 1e-6).
bool KtImportPositiveLength(double value, double importScale, double& out);

// The unit types of an import (linear, area, volume).
struct KtImportUnitTypes {
    int linear = 0, area = 0, volume = 0;
    bool operator==(const KtImportUnitTypes&) const = default;
};
// By the measurement system (non-zero: US customary) and LUNITS: inches
// (0), feet and inches (8) for architectural (4) and fractional (5)
// units; metric (5) otherwise.
KtImportUnitTypes KtImportUnitTypesOf(int measurementSystem, int lunits);

// The unit factor (file units per inch) of a file with LUNITS lunits: 1 for
// engineering (3) and architectural (4) units, else the stored factor,
// which ask replaces when the stored flag is -1 (ask is null: keep it); a
// factor of 0, negative, below 1e-9 or not a number counts as 1.
using KtImportAskFactor = double (*)(double stored);
double KtImportUnitFactorOf(int lunits, int storedFlag, double storedFactor, KtImportAskFactor ask);

// Layer state flags of the drawing: 4 hidden, 2 locked, 8 not printable,
// 0x80 current.
inline constexpr int kImportLayerHidden = 4;
inline constexpr int kImportLayerLocked = 2;
inline constexpr int kImportLayerNoPrint = 8;
inline constexpr int kImportLayerCurrent = 0x80;
// The state of a file's layer; candidate tells whether it may become the
// current layer (visible and unlocked, printable or not).
int KtImportLayerState(bool frozen, bool off, bool locked, bool plottable, bool* candidate = nullptr);

// Line type names that stand for a line style of their own: "BYLAYER" -1,
// "BYBLOCK" -2, "CONTINUOUS" and the empty name 0 (any case); true when
// the name is one of these.
bool KtImportSpecialLinetype(const std::string& name, int& style);
