#pragma once
// An edit bar for the controls' tests: the entity it edits, and a log of the
// transactions the controls open and close on it ("begin", "end", with
// " other" for another entity).
#include <string>
#include <vector>

#include "core/entities/KtCtlData.h"

class KtFakeEditBar : public KtControlBarFace {
public:
    KtDbEntity* GetEntity() const override { return entity; }
    void BeginTransaction(KtDbEntity* e, KtDbDrawing*) override
    {
        log.push_back(std::string("begin") + (e == entity ? "" : " other"));
    }
    void EndTransaction(KtDbEntity* e, KtDbDrawing*) override
    {
        log.push_back(std::string("end") + (e == entity ? "" : " other"));
    }

    KtDbEntity* entity = nullptr;
    std::vector<std::string> log;
};
