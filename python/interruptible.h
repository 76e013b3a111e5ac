#pragma once
// Long work (a yield, a fit) that Ctrl-C ends at once. The interpreter only
// runs its signal handlers in the main thread between bytecodes, so the work
// runs on a thread of its own while the caller's thread wakes every few
// milliseconds, asks for pending signals and, on a KeyboardInterrupt, raises
// the stop flag that the work's loops read between trials or margins. A
// sleeping thread is woken promptly even on a busy machine, where a check
// made by the working thread at its progress steps came late whenever the
// scheduler kept that thread waiting.

#include <pybind11/pybind11.h>

#include <atomic>
#include <chrono>
#include <future>
#include <utility>

namespace varnel::python {

// Calls work() (which must not touch Python) with the GIL released and
// returns its result; `stop` turns true on Ctrl-C, and the interrupt is
// raised once the work has seen it and returned.
template <class Work>
auto runInterruptible(std::atomic<bool>& stop, Work&& work) {
    namespace py = pybind11;
    constexpr auto kListen = std::chrono::milliseconds(20);
    auto running = std::async(std::launch::async, std::forward<Work>(work));
    for (;;) {
        {
            const py::gil_scoped_release unlocked;
            if (running.wait_for(kListen) == std::future_status::ready) break;
        }
        if (PyErr_CheckSignals() != 0) {
            stop = true;
            {
                const py::gil_scoped_release unlocked;
                running.wait();
            }
            throw py::error_already_set();
        }
    }
    return running.get();
}

}  // namespace varnel::python
