#pragma once
// The outside libraries the programs draw and lay out text with keep caches
// (fonts, types, the session bus, themes) until the process ends; what they
// hold is not ours to free. Included by exactly one source of each test
// program that reaches them.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig\n"
           "leak:libfreetype\n"
           "leak:libpango\n"
           "leak:libcairo\n"
           "leak:libharfbuzz\n"
           "leak:libglib\n"
           "leak:libgobject\n"
           "leak:libgio\n"
           "leak:libdbus\n"
           "leak:libgtk-3\n"
           "leak:libgdk-3\n"
           "leak:libatk\n"
           "leak:libatspi\n"
           "leak:libX11\n"
           "leak:libwx_gtk3u_core\n"
           "leak:libwx_baseu\n";
}
