#pragma once

#include <string>

// The shared patch cache of one architecture (32 or 64):
// "<common application data>\Ostrane\Quor\installcache" or "...\installcache_x64". Any other
// arch throws std::runtime_error "getPatchCache() failed, invalid arch passed".
std::string getPatchCache(int arch);

// Deletes the stale base image "baseimage8" from both patch caches, where it exists. A
// deletion that fails throws (see FileUtils::deleteFile).
void DeletePatchCacheBaseImages();
