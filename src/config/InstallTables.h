#pragma once

#include "settings/SettingsApi.h"

// The validator and key mapper chain of the installer's key table, which every configuration
// loads through. Built once and never changed after: configurations of one process may share
// them (the installer makes one configuration a run; the fuzz targets one an input).
// Raises settings::Exception when a registration or build fails.
class InstallTables {
public:
    InstallTables();
    ~InstallTables();
    InstallTables(const InstallTables&) = delete;
    InstallTables& operator=(const InstallTables&) = delete;

    const settings_impl::ConfigValidator* validator() const { return validator_; }
    const settings_impl::KeyMapperChain* mappers() const { return mappers_; }

private:
    settings_api api_{};
    settings_impl::ConfigValidator* validator_ = nullptr;
    settings_impl::KeyMapperChain* mappers_ = nullptr;
};
