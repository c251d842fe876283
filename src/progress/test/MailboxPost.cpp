// Posts one record to an operation mailbox from a process of its own, as any other process may:
//   qrt_mailbox_post NAME ID [STATE]   (STATE 1 started, the default; 2 completed; 3 aborted)
// Exit codes: 0 posted, 2 bad arguments, 1 the post failed.
#include <windows.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>

#include "base/Logger.h"
#include "base/Tstrings.h"
#include "progress/ClientOperation.h"

namespace {

bool parseNumber(const wchar_t* text, long& value) {
    wchar_t* end = nullptr;
    errno = 0;
    value = std::wcstol(text, &end, 10);
    return errno == 0 && end != text && *end == L'\0' && value >= INT32_MIN && value <= INT32_MAX;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    long id = 0, state = progress::Operation::Started;
    if (argc < 3 || argc > 4 || !parseNumber(argv[2], id) || id == 0 || (argc == 4 && !parseNumber(argv[3], state))) {
        std::fprintf(stderr, "usage: qrt_mailbox_post NAME ID [STATE]  (ID not 0)\n");
        return 2;
    }
    try {
        progress::ClientOperation client(tstrings::toUtf8(argv[1]).c_str());
        client.post(progress::Operation(static_cast<int32_t>(id), static_cast<progress::Operation::State>(state)));
        return 0;
    } catch (const std::exception& e) {
        QRT_LOG_CAUGHT(e);
        std::fprintf(stderr, "%s\n", e.what());
    } catch (...) {
        QRT_LOG_UNKNOWN_EXCEPTION();
    }
    return 1;
}
