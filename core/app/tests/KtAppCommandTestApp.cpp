#include "core/app/tests/KtAppCommandTestApp.h"

#include "core/settings/CAD_Reg.h"
#include "core/settings/KtIni.h"

void KtAppCommandTest::SetUp()
{
    KtUtilTest::SetUp();
    KtIni::ResetToDefaults();
    app.Install();
}

void KtAppCommandTest::TearDown()
{
    KtIni::ResetToDefaults();
    KtUtilTest::TearDown();
}

std::string KtAppCommandTest::text(int id, int kind, int context)
{
    char buffer[256] = {};
    app.GetCommandString(id, kind, buffer, sizeof buffer, nullptr, context);
    return buffer;
}

void KtAppCommandTest::setUserValue(const char* subkey, const std::string& name, const std::string& value)
{
    ASSERT_EQ(CAD_RegWriteValue(KT_INI_TEXT, 4, "Commands", subkey, name.c_str(), value.c_str()), 1);
}
