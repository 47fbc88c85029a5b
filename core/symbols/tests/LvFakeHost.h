#pragma once
// The application side the library manager asks, for its tests: an object
// index kept in maps, a catalogue of names, planner layers when asked for,
// and what the manager told it.
#include <map>
#include <string>
#include <vector>

#include "core/symbols/LvLibrarian.h"
#include "tests/support/platform/PfTestUi.h"

class LvFakeHost : public LvLibrarianHost {
public:
    HvRegistry* Registry() override { return nullptr; }
    int ObjectLibrary(int id) override { return libraryOf.count(id) ? libraryOf[id] : -1; }
    int ObjectIndex(int id) override { return indexOf.count(id) ? indexOf[id] : -1; }
    void SetIndex(int library, const HvIntArray& ids) override
    {
        std::vector<int> copy;
        for (int i = 0; i < ids.GetSize(); ++i)
            copy.push_back(ids[i]);
        indexed[library] = copy;
    }
    int LookupObjectID(const char* name, int) override { return catalogue.count(name) ? catalogue[name] : -1; }
    bool HasPlannerLayers() override { return layers; }
    std::string LayerName(int layer) override { return "layer " + std::to_string(layer); }
    PfWindow* Frame() override { return PfTestWindow(); }
    void DeleteProcess() override { ++processesEnded; }

    std::map<int, int> libraryOf, indexOf;
    std::map<std::string, int> catalogue;
    std::map<int, std::vector<int>> indexed;
    bool layers = false;
    int processesEnded = 0;
};
