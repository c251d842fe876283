#pragma once

#include <windows.h>

#include <random>
#include <string>

#include "base/Tstrings.h"
#include "registry/RegKey.h"

// A key of the test's own that stands in for HKEY_LOCAL_MACHINE, in every view, while the
// object lives: created non-volatile as HKCU\Software\QrtTests\<process>-<random> and deleted
// with everything below it afterwards. What the code under test writes to "HKLM" lands there,
// so such a test needs no throw-away machine of its own. Tests whose point is the 32- and 64-bit
// views, or keys that other programs read, keep the real HKEY_LOCAL_MACHINE.
class RegistryTestRoot {
public:
    RegistryTestRoot() : leaf_(std::to_string(GetCurrentProcessId()) + "-" + std::to_string(std::random_device()())) {
        key_ = RegKey::open(RegKey::hkcu(), std::string(kParent) + "\\" + leaf_, RegKey::kWrite);
        RegKey::standInForLocalMachine(key_.handle());
    }
    ~RegistryTestRoot() {
        RegKey::standInForLocalMachine(nullptr);
        key_.close();
        RegKey parent;
        if (RegKey::tryOpen(RegKey::hkcu(), kParent, KEY_ALL_ACCESS, parent) == ERROR_SUCCESS)
            RegDeleteTreeW(parent.handle(), tstrings::toUtf16(leaf_).c_str());
        parent.close();
        RegKey::tryDeleteKey(RegKey::hkcu(), kParent);  // only once no other test uses it
    }
    RegistryTestRoot(const RegistryTestRoot&) = delete;
    RegistryTestRoot& operator=(const RegistryTestRoot&) = delete;

    // Below HKEY_CURRENT_USER.
    std::string path() const { return std::string(kParent) + "\\" + leaf_; }

private:
    static constexpr const char* kParent = "Software\\QrtTests";
    std::string leaf_;
    RegKey key_;
};
