/*
 * Stores each mapping as a factory and has build ask every factory for a new mapper, so one
 * builder can fill several independent chains.
 */
#include "settings/KeyMapperBuilder.h"

namespace settings_impl {

void KeyMapperBuilder::addMapping(const std::string& source, const std::string& target, bool caseSensitive) {
    add(std::make_unique<KeyMapperFactory<SimpleKeyMapper>>(source, target, caseSensitive));
}

std::unique_ptr<KeyMapperChain> KeyMapperBuilder::build() const {
    auto chain = std::make_unique<KeyMapperChain>();
    for (const auto& factory : factories_) chain->add(factory->createMapper());
    return chain;
}

}  // namespace settings_impl
