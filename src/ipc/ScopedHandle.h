#pragma once

#include "system/WinAutoHandle.h"

namespace ipc {

// Owns one kernel handle (null means none) and closes it when it goes; a failed close is logged.
using ScopedHandle = AutoHandleT;

}  // namespace ipc
