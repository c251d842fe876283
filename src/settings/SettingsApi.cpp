#include "settings/SettingsApi.h"

#include <cstring>
#include <new>

#include "base/Logger.h"
#include "settings/ConfigValidator.h"
#include "settings/ConfigValidatorBuilder.h"
#include "settings/ConfigValue.h"
#include "settings/Context.h"
#include "settings/Exception.h"
#include "settings/KeyMapperBuilder.h"
#include "settings/KeyMapperChain.h"
#include "settings/LiveHandles.h"

using settings_impl::ConfigValidator;
using settings_impl::ConfigValidatorBuilder;
using settings_impl::Context;
using settings_impl::KeyMapperBuilder;
using settings_impl::KeyMapperChain;
using settings_impl::LiveHandles;

namespace {

const int32_t kSuccess = 0;

// A function-local static is built on the first call, and the language makes that initialisation
// thread-safe, so the registry exists as soon as any operation needs it. The accessors below
// follow the same pattern, and the distinct types keep a handle of one kind from being looked up
// among those of another.
LiveHandles<Context>& contexts() {
    static LiveHandles<Context> handles;
    return handles;
}
LiveHandles<ConfigValidator>& validators() {
    static LiveHandles<ConfigValidator> handles;
    return handles;
}
LiveHandles<ConfigValidatorBuilder>& validatorBuilders() {
    static LiveHandles<ConfigValidatorBuilder> handles;
    return handles;
}
LiveHandles<KeyMapperChain>& mapperChains() {
    static LiveHandles<KeyMapperChain> handles;
    return handles;
}
LiveHandles<KeyMapperBuilder>& mapperBuilders() {
    static LiveHandles<KeyMapperBuilder> handles;
    return handles;
}

// Runs one operation, turning what it throws into the table's result code.
template <class Operation>
int32_t guarded(Operation operation) {
    // Handlers are tried in order, so the specific settings::Exception one comes first to preserve
    // its code. Anything else, std::bad_alloc included, is logged and falls through to
    // kInternalError. No exception from the operation may get past this point, because callers of
    // the table expect a number.
    try {
        operation();
        return kSuccess;
    } catch (const settings::Exception& e) {
        QRT_LOG_CAUGHT(e);
        return e.code();
    } catch (const std::exception& e) {
        QRT_LOG_CAUGHT(e);
    } catch (...) {
        QRT_LOG_UNKNOWN_EXCEPTION();
    }
    return settings::kInternalError;
}

template <class T>
void destroyHandle(LiveHandles<T>& handles, T* handle, const char* kind) {
    if (!handle) return;
    // takeBack returns the ownership in a temporary, so a live object is deleted as soon as this
    // condition has been evaluated. By then the registry's lock is released, and the object's
    // destructor runs outside it. For an unknown handle the temporary is null, and the address is
    // neither dereferenced nor freed.
    if (!handles.takeBack(handle)) QRT_LOG_ERROR("Ignoring a " << kind << " handle that is not live");
}

template <class T>
T* createHandle(LiveHandles<T>& handles) {
    // Only running out of memory becomes null. Other exceptions from the constructor of T leave
    // the call, as a create operation has no result code to carry them. If recording the handle
    // fails, the unique_ptr still owns the object and frees it.
    try {
        return handles.handOut(std::make_unique<T>());
    } catch (const std::bad_alloc& e) {
        QRT_LOG_CAUGHT(e);
        return nullptr;
    }
}

// Context operations.

Context* createContext() { return createHandle(contexts()); }

void destroyContext(Context* context) { destroyHandle(contexts(), context, "context"); }

int32_t getConfigPath(Context* context, const char** path) {
    if (!context || !path) return settings::kNullArgument;
    *path = context->path().c_str();
    return kSuccess;
}

// Common body of loadFile and loadText, which differ only in isFile. A null validator or mapper
// chain is passed on in the options, whereas a null context or source is refused.
int32_t load(Context* context, const char* source, bool isFile, const ConfigValidator* validator,
             const KeyMapperChain* mappers, int stopOnError, int allowKeysWithoutValue) {
    if (!context || !source) return settings::kNullArgument;
    Context::LoadOptions options;
    options.validator = validator;
    options.mappers = mappers;
    options.stopOnError = stopOnError != 0;
    options.allowKeysWithoutValue = allowKeysWithoutValue != 0;
    // guarded runs the lambda before it returns, so capturing the local options by reference is
    // valid.
    return guarded([&] { isFile ? context->loadFile(source, options) : context->loadText(source, options); });
}

int32_t loadFile(Context* context, const char* path, const ConfigValidator* validator, const KeyMapperChain* mappers,
                 int stopOnError, int allowKeysWithoutValue) {
    return load(context, path, true, validator, mappers, stopOnError, allowKeysWithoutValue);
}

int32_t loadText(Context* context, const char* text, const ConfigValidator* validator, const KeyMapperChain* mappers,
                 int stopOnError, int allowKeysWithoutValue) {
    return load(context, text, false, validator, mappers, stopOnError, allowKeysWithoutValue);
}

int32_t mergeContext(Context* context, Context* other) {
    if (!context || !other) return settings::kNullArgument;
    // The lambda dereferences both handles, so the null checks have to stay ahead of it; guarded
    // cannot catch a null dereference.
    return guarded([&] { context->merge(*other); });
}

int32_t getErrorLines(Context* context, const unsigned** first, unsigned* count) {
    if (!context || !first || !count) return settings::kNullArgument;
    // data() of an empty vector may be non-null, so the empty case stores null explicitly to keep
    // the promised pair of null and 0.
    const std::vector<unsigned>& lines = context->errorLines();
    *first = lines.empty() ? nullptr : lines.data();
    *count = static_cast<unsigned>(lines.size());
    return kSuccess;
}

int32_t saveFile(Context* context, const char* path) {
    if (!context || !path) return settings::kNullArgument;
    return guarded([&] { context->saveFile(path); });
}

int32_t isEmpty(Context* context, int* empty) {
    if (!context || !empty) return settings::kNullArgument;
    *empty = context->config().empty() ? 1 : 0;
    return kSuccess;
}

int32_t equals(Context* context, Context* other, int* equal) {
    if (!context || !other || !equal) return settings::kNullArgument;
    // The out argument is written only once the comparison has finished; if it throws, the
    // caller's variable keeps its old value.
    return guarded([&] { *equal = context->equals(*other) ? 1 : 0; });
}

int32_t forEachKey(Context* context, settings_key_visitor visitor, void* userData) {
    if (!context || !visitor) return settings::kNullArgument;
    return guarded([&] {
        // Copies, so the visitor may change the context while the walk goes on.
        std::vector<std::string> keys;
        for (const char* key : context->config().getKeys()) keys.emplace_back(key);
        // The count is fixed before the first call: a key the visitor removes is still visited
        // later, and one it adds is not. The key text passed to the visitor belongs to the local
        // copy and ends with the walk. An exception thrown by the visitor ends the walk and
        // becomes the result code.
        const unsigned count = static_cast<unsigned>(keys.size());
        for (unsigned index = 0; index < count; ++index) visitor(context, count, index, keys[index].c_str(), userData);
    });
}

int32_t containsKey(Context* context, const char* key, int* found) {
    if (!context || !key || !found) return settings::kNullArgument;
    return guarded([&] {
        const auto& entries = context->config().entries();
        const auto entry = entries.find(key);
        *found = entry == entries.end() ? 0 : entry->second ? 1 : 2;
    });
}

int32_t readString(Context* context, const char* key, const char** value) {
    if (!context || !key || !value) return settings::kNullArgument;
    return guarded([&] { *value = context->config().getCString(key); });
}

int32_t readBool(Context* context, const char* key, int* value) {
    if (!context || !key || !value) return settings::kNullArgument;
    // The order of the two tests matters: getBool is called only when hasValue is true, so a key
    // without a value gives 1 and never reaches the conversion.
    return guarded([&] {
        const settings_impl::Config& config = context->config();
        *value = (!config.hasValue(key) || config.getBool(key)) ? 1 : 0;
    });
}

int32_t readInt(Context* context, const char* key, int32_t* value) {
    if (!context || !key || !value) return settings::kNullArgument;
    // The assignment comes after getInt has returned, so a failure leaves the caller's variable
    // unchanged. readDouble behaves the same way.
    return guarded([&] { *value = context->config().getInt(key); });
}

int32_t readDouble(Context* context, const char* key, double* value) {
    if (!context || !key || !value) return settings::kNullArgument;
    return guarded([&] { *value = context->config().getDouble(key); });
}

int32_t removeKey(Context* context, const char* key) {
    if (!context || !key) return settings::kNullArgument;
    return guarded([&] { context->removeKey(key); });
}

// Validator operations.

void destroyValidator(ConfigValidator* validator) { destroyHandle(validators(), validator, "validator"); }

ConfigValidatorBuilder* createValidatorBuilder() { return createHandle(validatorBuilders()); }

void destroyValidatorBuilder(ConfigValidatorBuilder* builder) {
    destroyHandle(validatorBuilders(), builder, "validator builder");
}

int32_t buildValidator(ConfigValidatorBuilder* builder, ConfigValidator** validator) {
    if (!builder || !validator) return settings::kNullArgument;
    // The new validator gets its own handle, while the builder stays live and needs its own
    // destroy call. If recording the handle throws, the object is freed and *validator is not
    // written.
    return guarded([&] { *validator = validators().handOut(builder->build()); });
}

// Shared by the four typed-key operations below, which only choose the type constant; the null
// checks here cover them too.
int32_t addTypedKey(ConfigValidatorBuilder* builder, const char* key, int32_t type) {
    if (!builder || !key) return settings::kNullArgument;
    return guarded([&] { builder->addType(key, type); });
}

int32_t addPathTextKey(ConfigValidatorBuilder* builder, const char* key) {
    return addTypedKey(builder, key, settings_impl::kPathTextValue);
}
int32_t addIntKey(ConfigValidatorBuilder* builder, const char* key) {
    return addTypedKey(builder, key, settings_impl::kIntValue);
}
int32_t addBoolKey(ConfigValidatorBuilder* builder, const char* key) {
    return addTypedKey(builder, key, settings_impl::kBoolValue);
}
int32_t addDoubleKey(ConfigValidatorBuilder* builder, const char* key) {
    return addTypedKey(builder, key, settings_impl::kDoubleValue);
}

int32_t setAcceptUnknownKeys(ConfigValidatorBuilder* builder, int accept) {
    if (!builder) return settings::kNullArgument;
    builder->setAcceptUnknownKeys(accept != 0);
    return kSuccess;
}

int32_t addFixedValues(ConfigValidatorBuilder* builder, const char* key, const settings_fixed_value* values,
                       unsigned count) {
    // A null array is accepted when count is 0, and the call then succeeds without adding
    // anything.
    if (!builder || !key || (count > 0 && !values)) return settings::kNullArgument;
    for (unsigned i = 0; i < count; ++i) {
        if (!values[i].text) return settings::kNullArgument;
        // Each entry is guarded separately and there is no rollback. With three entries whose
        // second has a null text, the first has already gone to the builder, the call returns
        // kNullArgument and the third is not looked at.
        const int32_t result = guarded([&] {
            builder->addFixedValue(key, settings_impl::FixedValue{values[i].text, values[i].value, values[i].flags});
        });
        if (result != kSuccess) return result;
    }
    return kSuccess;
}

int32_t addPathKey(ConfigValidatorBuilder* builder, const char* key, int acceptAny) {
    if (!builder || !key) return settings::kNullArgument;
    const settings_impl::PathRule rule = acceptAny == kSettingsPathFromDrive ? settings_impl::PathRule::kFromDrive
                                         : acceptAny == kSettingsPathFromDriveOrShare
                                             ? settings_impl::PathRule::kFromDriveOrShare
                                             : settings_impl::PathRule::kAny;
    return guarded([&] { builder->addPath(key, rule); });
}

// Key mapper operations.

void destroyKeyMappers(KeyMapperChain* mappers) { destroyHandle(mapperChains(), mappers, "key mapper chain"); }

KeyMapperBuilder* createKeyMapperBuilder() { return createHandle(mapperBuilders()); }

void destroyKeyMapperBuilder(KeyMapperBuilder* builder) {
    destroyHandle(mapperBuilders(), builder, "key mapper builder");
}

int32_t buildKeyMappers(KeyMapperBuilder* builder, KeyMapperChain** mappers) {
    if (!builder || !mappers) return settings::kNullArgument;
    // As with buildValidator, the chain and its builder are separate handles, each destroyed
    // through its own operation.
    return guarded([&] { *mappers = mapperChains().handOut(builder->build()); });
}

int32_t addKeyMapping(KeyMapperBuilder* builder, const char* source, const char* target, int caseSensitive) {
    if (!builder || !source || !target) return settings::kNullArgument;
    return guarded([&] { builder->addMapping(source, target, caseSensitive != 0); });
}

}  // namespace

void initSettingsApi(settings_api* api) {
    if (!api) return;
    std::memset(api, 0, sizeof(*api));
    api->createContext = createContext;
    api->destroyContext = destroyContext;
    api->getConfigPath = getConfigPath;
    api->loadFile = loadFile;
    api->loadText = loadText;
    api->mergeContext = mergeContext;
    api->getErrorLines = getErrorLines;
    api->saveFile = saveFile;
    api->isEmpty = isEmpty;
    api->equals = equals;
    api->forEachKey = forEachKey;
    api->containsKey = containsKey;
    api->readString = readString;
    api->readBool = readBool;
    api->readInt = readInt;
    api->readDouble = readDouble;
    api->removeKey = removeKey;
    api->destroyValidator = destroyValidator;
    api->createValidatorBuilder = createValidatorBuilder;
    api->destroyValidatorBuilder = destroyValidatorBuilder;
    api->buildValidator = buildValidator;
    api->addPathTextKey = addPathTextKey;
    api->addIntKey = addIntKey;
    api->addBoolKey = addBoolKey;
    api->addDoubleKey = addDoubleKey;
    api->setAcceptUnknownKeys = setAcceptUnknownKeys;
    api->addFixedValues = addFixedValues;
    api->addPathKey = addPathKey;
    api->destroyKeyMappers = destroyKeyMappers;
    api->createKeyMapperBuilder = createKeyMapperBuilder;
    api->destroyKeyMapperBuilder = destroyKeyMapperBuilder;
    api->buildKeyMappers = buildKeyMappers;
    api->addKeyMapping = addKeyMapping;
}
