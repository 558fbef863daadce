#pragma once
// A test of a register that opens the mould register: the register fixture
// with the small test register as class TFORMY, given before the window
// register is made. Include it in one source file of a test program, which
// links tandrel_program_sandbox.
#include "support/mould_register.h"
#include "support/register_test.h"

namespace testsupport {

class StandInMouldTest : public RegisterTest {
protected:
    void BeforeWindowRegister() override
    {
        TD_FO->RegisterFormClass(QStringLiteral("TFORMY"), formClassOf<TestMouldRegister>());
    }
};

} // namespace testsupport
