#include "ThisBuild.h"

int ThisBuild::arch() {
    // The bitness of this process is fixed when it is compiled.
    return sizeof(void*) == 4 ? 32 : 64;
}
