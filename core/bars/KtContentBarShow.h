#pragma once
// Brings the application's content bar forward (shown when hidden) on the
// page at index; false without a content bar. A light header for callers
// that do not otherwise see the bars.
bool KtContentBarShowPage(int index);
