/*
 * Collects named slots as their entries are constructed and later reports what each one holds. The
 * constructor only stores a name and a probe under the lock. PfServiceSlots runs the probes when
 * asked, so its answer shows the state at that moment, and PfServiceReportOnRequest writes that
 * answer to a file.
 */
#include "platform/PfServiceSlots.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <utility>

#include "platform/PfAtomicFile.h"

namespace {

struct Registered {
    std::string name;
    PfServiceSlotEntry::Probe probe;
};

// Made on first use, since the entries register during static
// initialisation in whatever order the objects are linked.
std::vector<Registered>& Registry()
{
    static std::vector<Registered> registry;
    return registry;
}

std::mutex& RegistryLock()
{
    static std::mutex lock;
    return lock;
}

} // namespace

PfServiceSlotEntry::PfServiceSlotEntry(const char* name, Probe probe)
{
    std::lock_guard<std::mutex> guard(RegistryLock());
    Registry().push_back({name ? name : "", probe});
}

std::vector<PfServiceSlot> PfServiceSlots()
{
    // Copied so that the probes run without the lock; one that calls back into this registry would
    // otherwise block on it.
    std::vector<Registered> registered;
    {
        std::lock_guard<std::mutex> guard(RegistryLock());
        registered = Registry();
    }
    std::vector<PfServiceSlot> slots;
    slots.reserve(registered.size());
    for (const Registered& r : registered)
        slots.push_back({r.name, r.probe ? r.probe() : std::string()});
    std::sort(slots.begin(), slots.end(),
              [](const PfServiceSlot& a, const PfServiceSlot& b) { return a.name < b.name; });
    return slots;
}

std::string PfServiceClassName(const std::type_info& type)
{
    int status = 0;
    // The demangled text is allocated with malloc, hence std::free. When demangling fails, the
    // mangled name is the answer.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

bool PfServiceReportOnRequest()
{
    const char* path = std::getenv("VERDIGO_SERVICE_REPORT");
    if (!path || !*path)
        return true;
    std::string text;
    for (const PfServiceSlot& slot : PfServiceSlots())
        text += slot.name + "\t" + slot.implementation + "\n";
    PfAtomicFile file(path);
    // Commit is reached only when Write has succeeded.
    return file.Write(text) && file.Commit();
}
