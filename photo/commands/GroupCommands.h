#pragma once
// The group commands of the editing view (CDocView::OnGroup, OnUngroup and
// their update tests live in GroupCommands.cpp).

inline constexpr int kIdEditGroup = 32815;
inline constexpr int kIdEditUngroup = 32816;
// The undo name of grouping (ungrouping's is kActionUngroup); the string
// table has no text of this id, so the entry is nameless.
inline constexpr int kActionGroup = 20;
