/*
 * Holds recipes for key mappers until a chain is built. Factories are kept instead of finished
 * mappers because each mapper is handed over as a unique_ptr; every build can then make new ones
 * from an unchanged list.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "settings/KeyMapperChain.h"
#include "settings/SimpleKeyMapper.h"

namespace settings_impl {

// The ordered list of mapper factories a chain is built from; building makes one mapper per
// factory, in the same order.
class KeyMapperBuilder {
public:
    class IKeyMapperFactory {
    public:
        virtual ~IKeyMapperFactory() = default;
        virtual std::unique_ptr<IKeyMapper> createMapper() const = 0;
    };

    // Only declared here, so a Mapper type needs its own specialization before it can be used.
    template <class Mapper>
    class KeyMapperFactory;

    void addMapping(const std::string& source, const std::string& target, bool caseSensitive);
    // Takes ownership; the factory must not be null, since build calls it unchecked.
    void add(std::unique_ptr<IKeyMapperFactory> factory) { factories_.push_back(std::move(factory)); }
    std::unique_ptr<KeyMapperChain> build() const;

private:
    std::vector<std::unique_ptr<IKeyMapperFactory>> factories_;
};

template <>
class KeyMapperBuilder::KeyMapperFactory<SimpleKeyMapper> : public KeyMapperBuilder::IKeyMapperFactory {
public:
    KeyMapperFactory(std::string source, std::string target, bool caseSensitive)
        : source_(std::move(source)), target_(std::move(target)), caseSensitive_(caseSensitive) {}

    std::unique_ptr<IKeyMapper> createMapper() const override {
        return std::make_unique<SimpleKeyMapper>(source_, target_, caseSensitive_);
    }

private:
    std::string source_;
    std::string target_;
    bool caseSensitive_;
};

}  // namespace settings_impl
