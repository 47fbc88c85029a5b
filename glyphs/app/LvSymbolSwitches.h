#pragma once
// The symbol editor's command line and the request that hands a start
// command to an editor that already runs.
