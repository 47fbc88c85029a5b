#pragma once
// The property lists of the inquiry: the rows of one picked entity (its
// " Info" dialog, id 341), of the current selection (91), of the whole
// drawing (348) and of the drawing's symbol counts (350). The rows are made
// here without a window (KtInquireList); the window that shows them is
// installed by the window layer.
class KtDbEntity;
class KtDwg;
class KtInquireList;

// The inquiry ids of the property lists.
inline constexpr int kInquireEntity = 341;
inline constexpr int kInquireSelection = 91;
inline constexpr int kInquireDrawing = 348;
inline constexpr int kInquireSymbolCounts = 350;

// The end codes of the entity's dialog.
inline constexpr int kInquireAgain = 1;
inline constexpr int kInquireClose = 2;

// Lists the entity's rows in its " Info" dialog, run modally: kInquireAgain
// when the user asked to inquire again, kInquireClose when the dialog was
// closed or could not open (no drawing, no entity, no window installed).
int KtRunEntityInquiry(KtDwg* drawing, KtDbEntity* entity);

// Lists the selection (91), the drawing (348) or the symbol counts (350) in
// the property list dialog, run modally; answers its end code (kInquireClose
// for an unknown id or without a drawing).
int KtRunPropertyInquiry(KtDwg* drawing, int inquiryId);

// The window that shows a filled list modally and answers its end code; the
// window layer installs it once at start-up.
using KtInquireWindow = int (*)(KtInquireList& rows);
// Installs window (null: none) and answers the one installed before.
KtInquireWindow KtSetInquireWindow(KtInquireWindow window);
KtInquireWindow KtGetInquireWindow();

// The dialogs of the lists and their controls.
inline constexpr int kDlgInquireEntity = 53;     // an entity's list
inline constexpr int kDlgInquireSummary = 55;    // the selection, drawing and symbol lists
inline constexpr int kInquireEntityList = 2507;  // the list of dialog 53
inline constexpr int kInquireSummaryList = 2508; // the list of dialog 55
inline constexpr int kInquireActionButton = 2642;
inline constexpr int kInquireToolBar = 2906;
