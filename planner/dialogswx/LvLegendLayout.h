#pragma once
// The window of "Format Legend" (dialog 189), laid out from its template
// (resources/vozuruz/legend-dialog.xrc, compiled in).

// Registers the layout with the dialog toolkit (again: nothing more).
void LvInstallLegendLayout();
