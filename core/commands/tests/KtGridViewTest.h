#pragma once
// A drawing the command host answers for every view, on a plan view of a
// tenth of a unit a pixel, y up: device (x, y) is world (x / 10, 100 - y / 10).
#include <gtest/gtest.h>

#include "core/commands/tests/KtCmdTestSupport.h"
#include "core/document/KtDwg.h"

class KtGridViewTest : public KtCmdTest {
protected:
    void SetUp() override
    {
        KtCmdTest::SetUp();
        host.drawing = &dwg;
        KtGeBox2d box(0, 0, 100, 100);
        ASSERT_NE(view->SetView2d(CRect(0, 0, 1000, 1000), box, nullptr), 0);
    }
    KtDwg dwg;
};
