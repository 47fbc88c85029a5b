#pragma once
// The field Change Coordinate (command 61) and Change Values (70) change:
// the edit bar's current field when its menu offers the command (a point
// for 61, two or three values for 70). Each command is greyed, with its reason, while there is
// none, so that nothing opens on a stale value.
class KtCtlData;

inline constexpr int kCmdChangeCoordinate = 61;
inline constexpr int kCmdChangeValues = 70;

// The field of command's kind; null when the edit bar has none.
KtCtlData* KtChangeEditedField(int command);
