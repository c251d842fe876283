/*
 * Gives each test its own operation table and context, and wraps the table's output parameters in
 * standard strings and vectors. The table must be filled before the context is created, because
 * creation goes through it. GoogleTest constructs a new fixture per test, so loaded keys do not
 * carry over.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "settings/SettingsApi.h"

namespace settings_test {

// A copy of the operation table and a context, destroyed with the fixture.
class ApiFixture : public ::testing::Test {
protected:
    ApiFixture() {
        initSettingsApi(&api);
        context = api.createContext();
    }
    ~ApiFixture() override { api.destroyContext(context); }

    int32_t load(const std::string& text, bool stopOnError = true, bool allowKeysWithoutValue = false,
                 const settings_impl::ConfigValidator* validator = nullptr,
                 const settings_impl::KeyMapperChain* mappers = nullptr) {
        return api.loadText(context, text.c_str(), validator, mappers, stopOnError, allowKeysWithoutValue);
    }
    std::string readString(const char* key) {
        const char* value = nullptr;
        const int32_t code = api.readString(context, key, &value);
        // A failure becomes its code in angle brackets, 304 giving "<304>", so tests can compare
        // either outcome as a string.
        return code == 0 ? std::string(value) : "<" + std::to_string(code) + ">";
    }
    std::vector<unsigned> errorLines() {
        const unsigned* first = nullptr;
        unsigned count = 0;
        EXPECT_EQ(api.getErrorLines(context, &first, &count), 0);
        // A null pointer yields an empty list.
        return first ? std::vector<unsigned>(first, first + count) : std::vector<unsigned>();
    }
    std::vector<std::string> keys(settings_impl::Context* of = nullptr) {
        std::vector<std::string> result;
        // Without an argument the fixture's own context is listed, in the order forEachKey visits
        // it.
        api.forEachKey(of ? of : context,
                       [](settings_impl::Context*, unsigned, unsigned, const char* key, void* data) {
                           static_cast<std::vector<std::string>*>(data)->push_back(key);
                       },
                       &result);
        return result;
    }

    settings_api api;
    settings_impl::Context* context;
};

}  // namespace settings_test
