#pragma once
// A library the drawing core reaches by name only when it is first used:
// the module already loaded in the process, else loaded then from the
// program's folder by its plain name (and then unloaded with this object).
#include <string>

class KtLateModule {
public:
    explicit KtLateModule(std::string name) : m_name(std::move(name)) {}
    ~KtLateModule();
    KtLateModule(const KtLateModule&) = delete;
    KtLateModule& operator=(const KtLateModule&) = delete;

    // The module; null when it cannot be loaded.
    void* Handle();
    bool LoadedHere() const { return m_loadedHere; }

private:
    std::string m_name;
    void* m_module = nullptr;
    bool m_loadedHere = false;
    bool m_tried = false;
};
