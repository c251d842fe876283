/*
 * Builds the validator and the key mapper chain that configurations load through. The constructor
 * registers the keys of the three enums with two temporary builders, adds narrower rules for a few
 * of them, then turns the builders into the finished objects, which the destructor releases. A
 * failing call raises settings::Exception with its code.
 */
#include "InstallTables.h"

#include "config/InstallKeys.h"
#include "settings/Exception.h"

namespace {

void check(int32_t code) {
    if (code != 0) throw settings::Exception(code);
}

}  // namespace

InstallTables::InstallTables() {
    initSettingsApi(&api_);
    const settings_api& api = api_;
    struct Builders {
        const settings_api& api;
        settings_impl::ConfigValidatorBuilder* validators = api.createValidatorBuilder();
        settings_impl::KeyMapperBuilder* keys = api.createKeyMapperBuilder();
        // Runs on success and on each exception after this point, so the builders never outlive
        // the constructor.
        ~Builders() {
            api.destroyValidatorBuilder(validators);
            api.destroyKeyMapperBuilder(keys);
        }
    } builders{api};
    if (!builders.validators || !builders.keys) throw settings::Exception(settings::kInternalError);

    auto mapKey = [&](const char* key) { check(api.addKeyMapping(builders.keys, key, key, 0)); };
    const settings_fixed_value boolValues[] = {{"Enable", 1, 1}, {"Disable", 0, 1}, {"1", 1, 1}, {"0", 0, 1}};
    // The bound names the last enumerator: a key added after it would get neither values nor a
    // mapping until the bound is changed too. The two loops below work the same way.
    for (int key = 0; key <= static_cast<int>(BoolKey::TestRetrySplashDialog); ++key) {
        const char* name = keyName(static_cast<BoolKey>(key));
        check(api.addFixedValues(builders.validators, name, boolValues, 4));
        mapKey(name);
    }
    for (int key = 0; key <= static_cast<int>(IntKey::TestConfigFileErrors); ++key) {
        const char* name = keyName(static_cast<IntKey>(key));
        check(api.addIntKey(builders.validators, name));
        mapKey(name);
    }
    const settings_fixed_value levels[] = {{"1", 1, 1}, {"2", 2, 1}, {"3", 3, 1}, {"4", 4, 1},
                                           {"L", 1, 1}, {"M", 2, 1}, {"H", 3, 1}, {"VH", 4, 1}};
    // The loop above registered this key as an integer like the others; here it gets its levels,
    // as digit or letter: "VH" and "4" both stand for 4.
    check(api.addFixedValues(builders.validators, keyName(IntKey::WebQuorSecurityLevel), levels, 8));
    for (int key = 0; key <= static_cast<int>(StringKey::Cmdline); ++key) {
        const char* name = keyName(static_cast<StringKey>(key));
        check(api.addPathTextKey(builders.validators, name));
        mapKey(name);
    }
    for (StringKey key : {StringKey::InstallDir, StringKey::InstallDirPubQrt, StringKey::UsageTrackerCfg,
                          StringKey::DeploymentRuleSet})
        check(api.addPathKey(builders.validators, keyName(key), kSettingsPathFromDrive));
    // The install configuration file may also lie on a file share, beside the installer that a
    // deployment runs from there; every folder the installer writes to is on a drive.
    check(api.addPathKey(builders.validators, keyName(StringKey::InstallCfg), kSettingsPathFromDriveOrShare));
    check(api.setAcceptUnknownKeys(builders.validators, 0));
    check(api.buildValidator(builders.validators, &validator_));
    const int32_t mapped = api.buildKeyMappers(builders.keys, &mappers_);
    if (mapped != 0) {
        // The destructor does not run for an object whose constructor throws, so the validator
        // already built is released here by hand.
        api.destroyValidator(validator_);
        throw settings::Exception(mapped);
    }
}

InstallTables::~InstallTables() {
    api_.destroyValidator(validator_);
    api_.destroyKeyMappers(mappers_);
}
