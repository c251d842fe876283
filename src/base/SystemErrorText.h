#pragma once

#include <windows.h>

#include <string>

// Text of a Windows error code from the system's message table (and `module`'s, when given),
// on one line without a closing full stop; "No description available" when there is none.
std::string systemMessageText(DWORD code, HMODULE module = nullptr);

// "system error <code> (<message text>)"
std::string systemErrorText(DWORD code, HMODULE module = nullptr);

// "COM error 0x%08X (<message text>)"; a Win32-facility result is described by its low word.
std::string comErrorText(HRESULT result);

// join(prefix, "<kind> [<code>](<system error text>)"), where the text also searches the
// message table of the module that holds `functionAddress`.
std::string makeSystemErrorMessage(const char* kind, DWORD code, const void* functionAddress,
                                   const std::string& prefix);
