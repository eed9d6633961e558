#pragma once
// Runs a function on a fresh thread in the multithreaded COM apartment, the
// way the save worker does, whatever apartment the test thread is in.
#include <objbase.h>

#include <exception>
#include <optional>
#include <stdexcept>
#include <thread>
#include <type_traits>

namespace fwtest {

template <class F>
auto RunInMta(F function) -> std::invoke_result_t<F> {
    using Result = std::invoke_result_t<F>;
    std::optional<Result> result;
    std::exception_ptr failure;
    std::thread worker([&] {
        const HRESULT init = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        try {
            if (FAILED(init)) throw std::runtime_error("CoInitializeEx");
            result.emplace(function());
        } catch (...) {
            failure = std::current_exception();
        }
        if (SUCCEEDED(init)) CoUninitialize();
    });
    worker.join();
    if (failure) std::rethrow_exception(failure);
    return std::move(*result);
}

}  // namespace fwtest
