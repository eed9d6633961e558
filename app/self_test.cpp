#include "app/self_test.h"

#include <stdexcept>

namespace fw {

int RunSelfTest(const std::wstring&) { throw std::runtime_error("self-test not available"); }

}  // namespace fw
