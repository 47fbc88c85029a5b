#pragma once
// A drag source of the test's own on the X server, as a file manager is: it
// offers a list of file URIs over the XDND protocol and drops it at a point.
#include <functional>
#include <string>

// Drags uris (a text/uri-list) over target, a top-level window that takes
// drops, to the root point (x, y) and drops it there; pump runs the
// receiving program meanwhile. False with what went wrong in error.
bool PfXDropFiles(unsigned long target, int x, int y, const std::string& uris, const std::function<void()>& pump,
    std::string& error);
