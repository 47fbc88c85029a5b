#pragma once
// The slots through which the shell reaches what higher libraries of the 3D
// editor provide: the side panes. The program installs them at start-up;
// until then the shell docks plain stand-in windows and the refresh only
// answers whether a document is active.
namespace solidor {

class CSolidorPanes;

// Installs the panes (null: none) and returns the ones installed before.
// The caller keeps ownership.
CSolidorPanes* SetSolidorPanes(CSolidorPanes* panes);
CSolidorPanes* SolidorPanes();

} // namespace solidor
