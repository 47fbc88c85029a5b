#pragma once
// The slots through which a lower folder reaches what a higher one provides:
// an interface (or a call) the lower folder declares and each program
// installs at start-up. Every slot registers itself here with a probe, so a
// program can say which of the slots linked into it hold an implementation
// and which one, and its tests can hold it to that.
#include <string>
#include <typeinfo>
#include <vector>

struct PfServiceSlot {
    // What the slot is for, in plain words; unique.
    std::string name;
    // The class of the implementation installed, "call" for a call installed
    // as a function, or empty while the slot holds nothing but its folder's
    // own do-nothing answers.
    std::string implementation;
};

// One registration, made by a static object beside the slot it probes.
class PfServiceSlotEntry {
public:
    using Probe = std::string (*)();
    PfServiceSlotEntry(const char* name, Probe probe);
};

// Every slot linked into the program, by name, with what it holds now.
std::vector<PfServiceSlot> PfServiceSlots();

// The demangled name of a class, for a probe to answer.
std::string PfServiceClassName(const std::type_info& type);
template <class T>
std::string PfServiceImplementation(const T* object)
{
    return object ? PfServiceClassName(typeid(*object)) : std::string();
}
// Of an implementation reached through a getter that answers the slot's own
// default object when nothing is installed: empty for that default.
template <class Base, class T>
std::string PfServiceImplementationOrDefault(const T& object)
{
    return typeid(object) == typeid(Base) ? std::string() : PfServiceClassName(typeid(object));
}

// When the environment names a file in VERDIGO_SERVICE_REPORT, writes the
// slots there, one "name<TAB>implementation" line each; a program's window
// bridge does this once the main window stands, its start-up done. True when
// nothing was asked or the report was written.
bool PfServiceReportOnRequest();
