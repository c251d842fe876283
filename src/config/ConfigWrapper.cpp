#include "ConfigWrapper.h"

#include "settings/Exception.h"

namespace {

void throwOnFailure(int32_t code) {
    if (code != 0) throw settings::Exception(code);
}

}  // namespace

// The validator and the mappers are borrowed, not freed here, so they must outlive the loads made
// through this wrapper. A null context throws at once, and the destructor does not run then.
ConfigWrapper::ConfigWrapper(const settings_api& api, const settings_impl::ConfigValidator* validator,
                             const settings_impl::KeyMapperChain* mappers)
    : api_(api), context_(api.createContext()), validator_(validator), mappers_(mappers) {
    if (!context_) throw settings::Exception(settings::kInternalError);
}

ConfigWrapper::~ConfigWrapper() { api_.destroyContext(context_); }

// The two modes are read at the time of the call, so changing them affects later loads only.
int32_t ConfigWrapper::loadFile(const std::string& path) {
    return api_.loadFile(context_, path.c_str(), validator_, mappers_, stopOnError, allowKeysWithoutValue);
}

int32_t ConfigWrapper::loadText(const std::string& text) {
    return api_.loadText(context_, text.c_str(), validator_, mappers_, stopOnError, allowKeysWithoutValue);
}

int32_t ConfigWrapper::saveFile(const std::string& path) { return api_.saveFile(context_, path.c_str()); }

int32_t ConfigWrapper::mergeFrom(const ConfigWrapper& other) { return api_.mergeContext(context_, other.context_); }

bool ConfigWrapper::readsAs(const ConfigWrapper& other) const {
    return stopOnError == other.stopOnError && allowKeysWithoutValue == other.allowKeysWithoutValue &&
           validator_ == other.validator_ && mappers_ == other.mappers_;
}

int32_t ConfigWrapper::removeKey(const std::string& key) {
    if (!contains(key)) return settings::kInvalidKey;
    return api_.removeKey(context_, key.c_str());
}

// Looking first keeps the usual questions "is it set?" and "what is its text?" from raising and
// logging a failure inside the library for every absent key and every switch.
ConfigWrapper::Presence ConfigWrapper::presence(const std::string& key) const {
    int found = 0;
    if (api_.containsKey(context_, key.c_str(), &found) != 0) return Presence::kAbsent;
    return found == 0 ? Presence::kAbsent : found == 1 ? Presence::kWithValue : Presence::kWithoutValue;
}

bool ConfigWrapper::contains(const std::string& key) const { return presence(key) != Presence::kAbsent; }

int32_t ConfigWrapper::valueFault(const std::string& key) const {
    switch (presence(key)) {
        case Presence::kWithValue:
            return 0;
        case Presence::kWithoutValue:
            return settings::kKeyWithoutValue;
        case Presence::kAbsent:
            break;
    }
    return settings::kInvalidKey;
}

int32_t ConfigWrapper::readString(const std::string& key, std::string& value) const {
    const int32_t fault = valueFault(key);
    if (fault != 0) return fault;
    const char* text = nullptr;
    const int32_t code = api_.readString(context_, key.c_str(), &text);
    if (code == 0) value = text ? text : "";
    return code;
}

int32_t ConfigWrapper::readBool(const std::string& key, bool& value) const {
    if (presence(key) == Presence::kAbsent) return settings::kInvalidKey;
    int flag = 0;
    const int32_t code = api_.readBool(context_, key.c_str(), &flag);
    if (code == 0) value = flag != 0;
    return code;
}

int32_t ConfigWrapper::readInt(const std::string& key, int32_t& value) const {
    const int32_t fault = valueFault(key);
    if (fault != 0) return fault;
    return api_.readInt(context_, key.c_str(), &value);
}

std::vector<unsigned> ConfigWrapper::errorLines() const {
    const unsigned* first = nullptr;
    unsigned count = 0;
    // An empty result makes malformedLineText show its placeholder instead of a number.
    if (api_.getErrorLines(context_, &first, &count) != 0 || !first) return {};
    return std::vector<unsigned>(first, first + count);
}

bool ConfigWrapper::has(const std::string& key) const {
    std::string text;
    bool flag = false;
    // A key that contains() finds still counts as absent here if neither its text nor its boolean
    // can be read.
    return readString(key, text) == 0 || readBool(key, flag) == 0;
}

std::string ConfigWrapper::getConfigPathOrThrow() const {
    const char* path = nullptr;
    throwOnFailure(api_.getConfigPath(context_, &path));
    return path ? path : "";
}

bool ConfigWrapper::isEmptyOrThrow() const {
    int empty = 0;
    throwOnFailure(api_.isEmpty(context_, &empty));
    return empty != 0;
}

bool ConfigWrapper::equalsOrThrow(const ConfigWrapper& other) const {
    int equal = 0;
    throwOnFailure(api_.equals(context_, other.context_, &equal));
    return equal != 0;
}
