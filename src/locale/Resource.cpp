/*
 * Both constructors record a lookup key and printable texts for it; getPtr searches on each call
 * and puts those texts in the exception when the resource is missing.
 */
#include "Resource.h"

#include "base/SysError.h"
#include "base/Tstrings.h"

namespace {

std::string typeTextOf(const wchar_t* type) {
    // An integer type is a small number held in the pointer itself, so it must not be read as
    // text; RT_RCDATA gives "#10".
    if (IS_INTRESOURCE(type)) return "#" + std::to_string(reinterpret_cast<uintptr_t>(type));
    return tstrings::toUtf8(type);
}

}  // namespace

Resource::Resource(const std::string& name, const wchar_t* type, HINSTANCE instance)
    : instance_(instance), name_(tstrings::toUtf16(name)), nameText_(name), type_(type), typeText_(typeTextOf(type)) {}

Resource::Resource(unsigned id, const wchar_t* type, HINSTANCE instance)
    : instance_(instance), nameText_("#" + std::to_string(id)), id_(id), type_(type), typeText_(typeTextOf(type)) {}

std::string Resource::describe() const { return " (name='" + nameText_ + "', type='" + typeText_ + "')"; }

const void* Resource::getPtr(size_t& size) const {
    const bool isString = type_ == RT_STRING;
    // Strings are stored in blocks of 16 that are numbered from 1: string 2042 is in block 2042 /
    // 16 + 1 = 128.
    const wchar_t* lookup = name_.empty() ? MAKEINTRESOURCEW(isString ? id_ / 16 + 1 : id_) : name_.c_str();
    const HRSRC found = FindResourceW(instance_, lookup, type_);
    if (!found) QRT_THROW_LAST_ERROR("cannot find resource" + describe(), FindResourceW);
    if (isString) {
        const wchar_t* text = nullptr;
        // With a buffer length of 0, LoadStringW stores the address of the text in `text` and
        // returns its length in characters, hence the cast here and the conversion to bytes below.
        const int length = LoadStringW(instance_, id_, reinterpret_cast<wchar_t*>(&text), 0);
        size = length > 0 && text ? static_cast<size_t>(length) * sizeof(wchar_t) : 0;
        return text;
    }
    size = SizeofResource(instance_, found);
    const HGLOBAL loaded = LoadResource(instance_, found);
    if (!loaded) QRT_THROW_LAST_ERROR("cannot load resource" + describe(), LoadResource);
    return LockResource(loaded);
}
