#pragma once
// What every control deliverable's tests check of the control factory.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

#include "core/app/KtCtlRegistry.h"
#include "core/entities/KtCtlData.h"

// The factory makes a control for each of ids, and each one carries its id.
inline void KtExpectFactoryMakes(std::initializer_list<int> ids)
{
    for (int id : ids) {
        const KtCtlCreator create = KtFindControlClass(id);
        ASSERT_NE(create, nullptr) << id;
        std::unique_ptr<KtCtl> made(create(id));
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->GetControlId(), id);
    }
}
