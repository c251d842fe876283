#pragma once

// The tests' web servers (tests/net/with-servers.sh): addresses, served files and the requests
// they recorded, for tests that run under Wine beside them.

#include <windows.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace testservers {

inline std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// A host path as this Wine process sees it.
inline std::string windowsPath(const std::string& hostPath) {
    std::string path = "Z:" + hostPath;
    for (char& c : path)
        if (c == '/') c = '\\';
    return path;
}

inline bool available() { return !environment("QRT_TEST_HTTP_PORT").empty(); }
inline std::string httpUrl(const std::string& path) {
    return "http://localhost:" + environment("QRT_TEST_HTTP_PORT") + path;
}
// HTTPS needs the name the tests' certificate is for.
inline std::string httpsUrl(const std::string& path) {
    return "https://localhost:" + environment("QRT_TEST_HTTPS_PORT") + path;
}

// Served as /files/NAME (NAME in UTF-8, percent-encoded in the address), with the given status.
inline void serveFile(const std::string& name, const std::string& content, int status = 200) {
    const std::string path = windowsPath(environment("QRT_TEST_SERVE_DIR") + "/" + name);
    // Through the wide path: the ANSI code page has no room for every name.
    std::wstring widePath(MultiByteToWideChar(CP_UTF8, 0, path.c_str(), -1, nullptr, 0), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, path.c_str(), -1, &widePath[0], static_cast<int>(widePath.size()));
    widePath.pop_back();
    std::ofstream(std::filesystem::path(widePath), std::ios::binary) << content;
    std::ofstream status_file(std::filesystem::path(widePath + L".status"), std::ios::binary);
    status_file << status;
}

struct Request {
    std::string method, path, body, userAgent;
};

// The string value of "key" in one JSON line (the escapes json.dumps writes for ASCII text).
inline std::string jsonValue(const std::string& line, const std::string& key) {
    const std::string marker = "\"" + key + "\": \"";
    size_t at = line.find(marker);
    if (at == std::string::npos) return "";
    std::string value;
    for (at += marker.size(); at < line.size() && line[at] != '"'; ++at) {
        if (line[at] != '\\') {
            value += line[at];
            continue;
        }
        const char escaped = line[++at];
        switch (escaped) {
            case 'n': value += '\n'; break;
            case 't': value += '\t'; break;
            case 'r': value += '\r'; break;
            case 'u': value += static_cast<char>(std::stoi(line.substr(at + 1, 4), nullptr, 16)); at += 4; break;
            default: value += escaped;
        }
    }
    return value;
}

inline std::vector<Request> recordedRequests() {
    std::ifstream file(windowsPath(environment("QRT_TEST_RECORD")));
    std::vector<Request> requests;
    for (std::string line; std::getline(file, line);)
        requests.push_back({jsonValue(line, "method"), jsonValue(line, "path"), jsonValue(line, "body"),
                            jsonValue(line, "User-Agent")});
    return requests;
}

inline void clearRecordedRequests() { std::ofstream(windowsPath(environment("QRT_TEST_RECORD")), std::ios::trunc); }

}  // namespace testservers
