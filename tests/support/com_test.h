#pragma once
// A test that decodes PNG files with WIC, which wants COM on the test's thread.
#include <gtest/gtest.h>
#include <windows.h>
#include <objbase.h>

namespace fwtest {

class ComTest : public ::testing::Test {
protected:
    void SetUp() override { CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
    void TearDown() override { CoUninitialize(); }
};

}  // namespace fwtest
