// Stand-in for the installed runtime's deployment library "deploy.dll". It records its loading,
// its freeing and every request (the 44 request bytes and the response header it was handed, in
// hexadecimal) through DeployRecord, and answers from the environment:
//   QRT_DEPLOY_ANSWERS  four numbers "a1,a2,a3,a4", the answers to queries 1 to 4
//                       (default "1,0,1,1": content enabled, no stored decisions, clear and
//                       reset done);
//   QRT_DEPLOY_FAIL=1   every call returns 0 (the library failed), writing no answer.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "DeployRecord.h"

namespace {

// The response record's header as the caller lays it out: three 32-bit fields, then the
// address of the result entries (natural alignment).
struct ResponseRecord {
    int32_t reserved0;
    int32_t count;
    int32_t reserved1;
    uint8_t* entries;
};

std::string hex(const void* data, size_t size) {
    static const char digits[] = "0123456789abcdef";
    std::string text;
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < size; ++i) {
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 15];
    }
    return text;
}

int32_t field(const uint8_t* request, size_t offset) {
    int32_t value = 0;
    std::memcpy(&value, request + offset, 4);
    return value;
}

// The query the request asks: the first of the four query fields that is set.
int queryOf(const uint8_t* request) {
    for (int query = 1; query <= 4; ++query)
        if (field(request, 20 + 4 * query) != 0) return query;
    return 0;
}

int answerTo(int query) {
    int answers[4] = {1, 0, 1, 1};
    char text[64] = {};
    if (GetEnvironmentVariableA("QRT_DEPLOY_ANSWERS", text, sizeof(text)) > 0)
        std::sscanf(text, "%d,%d,%d,%d", &answers[0], &answers[1], &answers[2], &answers[3]);
    return query >= 1 && query <= 4 ? answers[query - 1] : -1;
}

bool failing() {
    char text[8] = {};
    return GetEnvironmentVariableA("QRT_DEPLOY_FAIL", text, sizeof(text)) > 0 && text[0] == '1';
}

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID) {
    RecordLibraryEvent(self, reason);
    return TRUE;
}

extern "C" __declspec(dllexport) int __cdecl RegisterDeployEx(void* request, void* response) {
    const uint8_t* bytes = static_cast<const uint8_t*>(request);
    ResponseRecord* record = static_cast<ResponseRecord*>(response);
    AppendDeployRecord(("request " + hex(bytes, 44)).c_str());
    AppendDeployRecord(("response " + hex(record, 12) + (record->entries ? " entries" : " no entries")).c_str());
    if (failing()) return 0;
    const int32_t answer = answerTo(queryOf(bytes));
    if (record->count >= 1 && record->entries) std::memcpy(record->entries + 28, &answer, 4);
    return 1;
}
