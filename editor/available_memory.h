// How much memory the process may still take, for refusing a file too large
// to read before any of it is read.
#pragma once

#include <cstdint>

// The bytes that the system can still give this process without swapping:
// the kernel's estimate of available memory, less where the process's
// control group or address-space limit leaves less. UINT64_MAX when none of
// them can be read.
std::uint64_t availableMemory();
