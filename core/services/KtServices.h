#pragma once
// Installs the drawing core's implementations of what its lower folders ask
// of the application: the application-wide tables (made here when the
// program has none), the file filters over them (the native file, the
// filter catalogue of the document workers and the file helpers' filter
// rows), the text services (fonts, palette colours and text measured by
// Pango), the entity aids (the marker table, the drawing in use) and the
// font texts' character sets, the factory of the macro host that the
// application's start-up makes, what dialogs do to the drawing windows as
// they open (tooltip hidden, grips off), and the bar layer (the application's bar
// objects and collection, the main frame's bars). Every program that links the drawing core
// calls it once at start-up, after installing its application context (the
// tables read the program's settings) and before its first drawing, so that
// none forgets one; the windows' own slots are installed by the program's
// front.
void KtInstallServices();
// Takes out those of them still installed, and the tables made here, at the
// end of the program.
void KtRemoveServices();
