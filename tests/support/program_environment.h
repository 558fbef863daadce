#pragma once
// One program sandbox and one data module for a whole test program, as the
// program has one; each test renews the databases it needs.
#include "support/program_sandbox.h"

#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

namespace testsupport {

template <class DataModule>
class ProgramEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        box = std::make_unique<ProgramSandbox>();
        ASSERT_TRUE(box->ok());
        appWindow = std::make_unique<QWidget>();
        box->startDataModule<DataModule>(appWindow.get());
    }
    void TearDown() override
    {
        box.reset();
        appWindow.reset();
    }
    std::unique_ptr<ProgramSandbox> box;
    std::unique_ptr<QWidget> appWindow;
};

} // namespace testsupport
