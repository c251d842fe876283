// Feeds arbitrary bytes through the operation table's loadText with the installer's kind of
// validator and key mappers, reads every key back, and checks that writing the loaded
// configuration and loading the written text gives the same configuration.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string>

#include "base/Logger.h"
#include "settings/ConfigFileWriter.h"
#include "settings/ConfigOperations.h"
#include "settings/Context.h"
#include "settings/SettingsApi.h"

namespace {

// Filled once by LLVMFuzzerInitialize; the helpers below call through it, so none may run earlier.
settings_api api;

// Built once and shared by all inputs; the objects are not destroyed here, so a run must only
// borrow them.
struct Rules {
    settings_impl::ConfigValidator* validator = nullptr;
    settings_impl::KeyMapperChain* mappers = nullptr;
};

void check(bool condition) {
    // abort() ends the process so that the fuzzer records the input, and unlike assert it stays
    // active in NDEBUG builds.
    if (!condition) std::abort();
}

Rules buildInstallerRules() {
    Rules rules;
    auto* validatorBuilder = api.createValidatorBuilder();
    auto* mapperBuilder = api.createKeyMapperBuilder();
    const settings_fixed_value enable[] = {{"Enable", 1, 1}, {"Disable", 0, 1}, {"1", 1, 1}, {"0", 0, 1}};
    for (const char* key : {"INSTALL_SILENT", "STATIC", "AUTO_UPDATE", "SPONSORS", "WEB_ANALYTICS", "EULA"}) {
        check(api.addFixedValues(validatorBuilder, key, enable, 4) == 0);
        check(api.addKeyMapping(mapperBuilder, key, key, 0) == 0);
    }
    for (const char* key : {"WEB_QUOR_SECURITY_LEVEL", "/lang", "TEST_CONFIG_FILE_ERRORS"}) {
        check(api.addIntKey(validatorBuilder, key) == 0);
        check(api.addKeyMapping(mapperBuilder, key, key, 0) == 0);
    }
    const settings_fixed_value levels[] = {{"1", 1, 1}, {"2", 2, 1}, {"3", 3, 1}, {"4", 4, 1},
                                           {"L", 1, 1}, {"M", 2, 1}, {"H", 3, 1}, {"VH", 4, 1}};
    // This key was also registered as an integer above, so the builder receives two rules for it;
    // the path keys below are likewise registered twice.
    check(api.addFixedValues(validatorBuilder, "WEB_QUOR_SECURITY_LEVEL", levels, 8) == 0);
    for (const char* key : {"INSTALLDIR", "INSTALLCFG", "/INSTALLDIRPUBQRT", "COUNTRYOVERRIDE", "ADDLOCAL",
                            "MSI_CMDLINE", "CMDLINE"}) {
        check(api.addPathTextKey(validatorBuilder, key) == 0);
        check(api.addKeyMapping(mapperBuilder, key, key, 0) == 0);
    }
    for (const char* key : {"INSTALLDIR", "INSTALLCFG", "/INSTALLDIRPUBQRT"})
        check(api.addPathKey(validatorBuilder, key, 0) == 0);
    check(api.setAcceptUnknownKeys(validatorBuilder, 0) == 0);
    check(api.buildValidator(validatorBuilder, &rules.validator) == 0);
    check(api.buildKeyMappers(mapperBuilder, &rules.mappers) == 0);
    // The builders go away here while the validator and mappers stay in use for the rest of the
    // process.
    api.destroyValidatorBuilder(validatorBuilder);
    api.destroyKeyMapperBuilder(mapperBuilder);
    return rules;
}

void readEveryKey(settings_impl::Context* context) {
    // The callback captures nothing and reaches the readers through the global table. Their result
    // codes are ignored because a value need not convert to each type; the aim is to run every
    // conversion on whatever was loaded.
    api.forEachKey(
        context,
        [](settings_impl::Context* visited, unsigned, unsigned, const char* key, void*) {
            const char* text = nullptr;
            int flag = 0;
            int32_t number = 0;
            double real = 0;
            api.readString(visited, key, &text);
            api.readBool(visited, key, &flag);
            api.readInt(visited, key, &number);
            api.readDouble(visited, key, &real);
        },
        nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Logger::instance() = Logger(std::string());  // no log file while fuzzing
    // Without a buffer the stream goes into a failed state and drops its output.
    std::cerr.rdbuf(nullptr);                    // nor the malformed-line reports
    initSettingsApi(&api);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Initialized on the first call, after the table has been filled, and reused for later inputs.
    static const Rules rules = buildInstallerRules();
    // An empty input has no mode byte, so data[0] could not be read.
    if (size == 0) return 0;
    // The first byte chooses the load's modes and whether the rules apply; the rest is the text.
    const bool stopOnError = data[0] & 1;
    const bool allowKeysWithoutValue = data[0] & 2;
    // A set bit turns the rules off: a first byte of 6 allows keys without value, skips the rules
    // and does not stop on errors.
    const bool withRules = !(data[0] & 4);
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    const auto* validator = withRules ? rules.validator : nullptr;
    const auto* mappers = withRules ? rules.mappers : nullptr;

    settings_impl::Context* context = api.createContext();
    // Only a pointer is passed, so the text ends at its first zero byte even when the input goes
    // on.
    const int32_t result = api.loadText(context, text.c_str(), validator, mappers, stopOnError, allowKeysWithoutValue);
    // A load may fail with these two codes only; the steps below still run then, on what the
    // context holds after the failure.
    check(result == 0 || result == 313 || result == 314);
    readEveryKey(context);

    // What was loaded reads back the same after a write (keys without value need the flag).
    if (allowKeysWithoutValue) {
        const std::string written = settings_impl::ConfigFileWriter::toText(context->config());
        settings_impl::Context* reread = api.createContext();
        // The written text is loaded with the same rules but always stopping on errors, so a line
        // the writer produced that cannot be parsed fails the check.
        check(api.loadText(reread, written.c_str(), validator, mappers, 1, 1) == 0);
        int equal = 0;
        check(api.equals(context, reread, &equal) == 0 && equal == 1);
        api.destroyContext(reread);
    }
    api.destroyContext(context);
    return 0;
}
