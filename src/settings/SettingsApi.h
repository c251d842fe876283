#pragma once

#include <cstdint>

// The settings library as one flat table of operations: opaque handles, plain arguments and
// integer result codes instead of exceptions. Keys, paths and texts are UTF-8; flags are int,
// non-zero meaning true. Result codes: 0 success; 300 a required pointer argument was null
// (nothing done); the settings::Exception code of a failure inside; 200 any other failure.
// Handles from the create and build slots belong to the caller and go back through the
// matching destroy slot; destroying null, or a handle this table does not know (already
// destroyed, or never made by it), does nothing.

namespace settings_impl {
class ConfigValidator;
class ConfigValidatorBuilder;
class Context;
class KeyMapperBuilder;
class KeyMapperChain;
}  // namespace settings_impl

// One entry of addFixedValues: the accepted text, the integer it stands for, and flags
// (1: compare case-sensitively; 2: store the entry's text instead of the given one).
struct settings_fixed_value {
    const char* text;
    int32_t value;
    int32_t flags;
};

// The rules of addPathKey: a path from a drive ("C:\..."), that or a path on a share
// ("\\server\share\..."); any other value accepts any text.
const int kSettingsPathFromDrive = 0;
const int kSettingsPathFromDriveOrShare = 2;

// Called by forEachKey once per key, in key order.
typedef void (*settings_key_visitor)(settings_impl::Context* context, unsigned count, unsigned index,
                                     const char* key, void* userData);

struct settings_api {
    // The configuration is empty; its runtime configuration file path is set. Null when memory
    // runs out; settings::Exception 200 leaves the call when the folder cannot be found.
    settings_impl::Context* (*createContext)();
    void (*destroyContext)(settings_impl::Context* context);
    // The out text lives as long as the context.
    int32_t (*getConfigPath)(settings_impl::Context* context, const char** path);
    int32_t (*loadFile)(settings_impl::Context* context, const char* path, const settings_impl::ConfigValidator* validator,
                        const settings_impl::KeyMapperChain* mappers, int stopOnError, int allowKeysWithoutValue);
    int32_t (*loadText)(settings_impl::Context* context, const char* text, const settings_impl::ConfigValidator* validator,
                        const settings_impl::KeyMapperChain* mappers, int stopOnError, int allowKeysWithoutValue);
    int32_t (*mergeContext)(settings_impl::Context* context, settings_impl::Context* other);
    // Zero-based indexes of the malformed lines of the last load; null and 0 when none.
    int32_t (*getErrorLines)(settings_impl::Context* context, const unsigned** first, unsigned* count);
    int32_t (*saveFile)(settings_impl::Context* context, const char* path);
    int32_t (*isEmpty)(settings_impl::Context* context, int* empty);
    int32_t (*equals)(settings_impl::Context* context, settings_impl::Context* other, int* equal);
    int32_t (*forEachKey)(settings_impl::Context* context, settings_key_visitor visitor, void* userData);
    // The out text lives until the context's configuration is next replaced.
    int32_t (*readString)(settings_impl::Context* context, const char* key, const char** value);
    // A key without value reads as 1.
    int32_t (*readBool)(settings_impl::Context* context, const char* key, int* value);
    int32_t (*readInt)(settings_impl::Context* context, const char* key, int32_t* value);
    int32_t (*readDouble)(settings_impl::Context* context, const char* key, double* value);
    int32_t (*removeKey)(settings_impl::Context* context, const char* key);

    void (*destroyValidator)(settings_impl::ConfigValidator* validator);
    settings_impl::ConfigValidatorBuilder* (*createValidatorBuilder)();
    void (*destroyValidatorBuilder)(settings_impl::ConfigValidatorBuilder* builder);
    int32_t (*buildValidator)(settings_impl::ConfigValidatorBuilder* builder, settings_impl::ConfigValidator** validator);
    int32_t (*addPathTextKey)(settings_impl::ConfigValidatorBuilder* builder, const char* key);
    int32_t (*addIntKey)(settings_impl::ConfigValidatorBuilder* builder, const char* key);
    int32_t (*addBoolKey)(settings_impl::ConfigValidatorBuilder* builder, const char* key);
    int32_t (*addDoubleKey)(settings_impl::ConfigValidatorBuilder* builder, const char* key);
    int32_t (*setAcceptUnknownKeys)(settings_impl::ConfigValidatorBuilder* builder, int accept);
    // Entries in array order; stops at the first failure.
    int32_t (*addFixedValues)(settings_impl::ConfigValidatorBuilder* builder, const char* key,
                              const settings_fixed_value* values, unsigned count);
    // acceptAny: kSettingsPathFromDrive, kSettingsPathFromDriveOrShare, or any other value for
    // any text.
    int32_t (*addPathKey)(settings_impl::ConfigValidatorBuilder* builder, const char* key, int acceptAny);

    void (*destroyKeyMappers)(settings_impl::KeyMapperChain* mappers);
    settings_impl::KeyMapperBuilder* (*createKeyMapperBuilder)();
    void (*destroyKeyMapperBuilder)(settings_impl::KeyMapperBuilder* builder);
    int32_t (*buildKeyMappers)(settings_impl::KeyMapperBuilder* builder, settings_impl::KeyMapperChain** mappers);
    int32_t (*addKeyMapping)(settings_impl::KeyMapperBuilder* builder, const char* source, const char* target,
                             int caseSensitive);

    // Out 0 when the key is not there, 1 when it has a value, 2 when it is there without one:
    // one key looked up, where forEachKey copies the whole key list first.
    int32_t (*containsKey)(settings_impl::Context* context, const char* key, int* found);
};

// Slots 0 to 31 keep their places; containsKey comes after them.
static_assert(sizeof(settings_api) == 33 * sizeof(void*), "the table has 33 slots");

// Clears the table, then fills every slot.
void initSettingsApi(settings_api* api);
