#pragma once

#include <cstdint>

// A status code. It is 32 bits wide on every system, so that a failure is negative.
using MekStatus = std::int32_t;

inline constexpr MekStatus S_OK = 0;
inline constexpr MekStatus S_FALSE = 1;  // nothing went wrong, and there is nothing to hand out
inline constexpr MekStatus E_NOTIMPL = static_cast<MekStatus>(0x80004001);
inline constexpr MekStatus E_FAIL = static_cast<MekStatus>(0x80004005);
inline constexpr MekStatus E_OUTOFMEMORY = static_cast<MekStatus>(0x8007000E);
inline constexpr MekStatus E_ABORT = static_cast<MekStatus>(0x80004004);  // a progress report asked to stop

constexpr bool MekSucceeded(MekStatus status) { return status >= 0; }
constexpr bool MekFailed(MekStatus status) { return status < 0; }
