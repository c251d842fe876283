#pragma once

#include <map>
#include <string>
#include <vector>

#include "msi/InstallAction.h"

// Reports the start of three well-known install actions to the progress mailbox, from which
// the setup progress dialog learns where the install stands.
class InstallCallback : public msi::Callback {
public:
    static const unsigned kActionStart = 0x08000000;

    InstallCallback();
    void handle(unsigned type, unsigned subtype, const std::string& text) override;

    // The operation id an action-start text stands for, or 0.
    int operationFor(const std::string& text);

private:
    std::vector<std::string> words_;
    std::map<std::string, int> operations_;
};
