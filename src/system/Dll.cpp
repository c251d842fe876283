#include "Dll.h"

#include "FileUtils.h"
#include "SysInfo.h"
#include "base/SysError.h"
#include "base/Tstrings.h"

Dll::Dll(const std::wstring& name) : module_(LoadLibraryW(name.c_str())), name_(name) {
    if (!module_) QRT_THROW_LAST_ERROR("LoadLibraryW(" + tstrings::toUtf8(name) + ") failed", LoadLibraryW);
}

Dll Dll::fromSystemFolder(const std::wstring& name) {
    return Dll(tstrings::toUtf16(FileUtils::join(SysInfo::getSystem32Dir(), tstrings::toUtf8(name))));
}

FARPROC Dll::functionAddress(const std::string& functionName) const {
    return module_ ? GetProcAddress(module_.get(), functionName.c_str()) : nullptr;
}
