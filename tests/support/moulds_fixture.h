#pragma once
// A test of the moulds module's windows: the register fixture with the
// module's form classes registered. Include it in one source file of a test
// program, which links app_moulds and tandrel_program_sandbox.
#include "app/moulds/moulds.h"
#include "support/register_test.h"

namespace testsupport {

class MouldsTest : public RegisterTest {
protected:
    static void SetUpTestSuite() { TD_FO->RegisterModules({MouldsModule}); }
};

} // namespace testsupport
