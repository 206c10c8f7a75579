// Waiting, with a limit, for something another process does.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

// Asks `ready` every 10 ms until it says yes; false when `seconds` pass first.
inline bool waitUntil(double seconds, const std::function<bool()> &ready)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!ready()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}
