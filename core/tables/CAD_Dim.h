#pragma once
// The dimension format a new dimension takes from its drawing's dimension
// variables, by dimension type (DMT: 1 horizontal, 2 vertical, 3 rotated,
// 9 aligned, 4 angular, 5 radius, 6 diameter, 7 centre mark, 8 ordinate,
// 10 leader).
class KtGeDMF;
class KtVar;

// Dimension types.
inline constexpr unsigned kDmtHorizontal = 1;
inline constexpr unsigned kDmtVertical = 2;
inline constexpr unsigned kDmtRotated = 3;
inline constexpr unsigned kDmtAngular = 4;
inline constexpr unsigned kDmtRadius = 5;
inline constexpr unsigned kDmtDiameter = 6;
inline constexpr unsigned kDmtCenterMark = 7;
inline constexpr unsigned kDmtOrdinate = 8;
inline constexpr unsigned kDmtAligned = 9;
inline constexpr unsigned kDmtLeader = 10;

// Fills format from the variables for the type: the font, the number format
// (the angular one for type 4), the lengths, the terminator of the type, the
// label template of the type and the text and tolerance flags. 1.
int CAD_DimInitDMF(const KtVar& variables, KtGeDMF& format, unsigned type);
