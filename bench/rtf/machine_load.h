// How busy the machine is, printed beside figures taken on a shared one.
#pragma once

#include <fstream>
#include <string>
#include <thread>

// "load average 7.9 6.2 4.0 (1, 5, 15 minutes) on 15 processors".
inline std::string machineLoad()
{
    std::ifstream in("/proc/loadavg");
    std::string one, five, fifteen;
    in >> one >> five >> fifteen;
    return "load average " + one + ' ' + five + ' ' + fifteen + " (1, 5, 15 minutes) on "
           + std::to_string(std::thread::hardware_concurrency()) + " processors";
}
