#pragma once
// Whether a file is a DXF file, for the DXF import filter's recognition.
class PfFile;

// Recognition answers of the file filters.
inline constexpr int kFilterIsType = 0x10000;    // the file is of this type
inline constexpr int kFilterIsNotType = 0x20000; // it is not
inline constexpr int kFilterMustTry = 0x40000;   // only reading it tells

// kFilterIsType for a DXF file, else kFilterIsNotType.
int CAD_DxfIsValid(PfFile* file);
