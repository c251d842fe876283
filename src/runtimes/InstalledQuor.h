#pragma once

#include <string>

#include "ProductId.h"

// One installed runtime or development kit as the registry lists it.
struct InstalledQuor {
    ProductId id;
    std::string home;  // "QuorHome" of the version's key
    bool isStatic;     // a development kit, or installed with MODE "S"
};
