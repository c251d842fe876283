#include "ResUrl.h"

namespace ui {

std::string resBaseUrl(const std::string& modulePath) {
    std::string url = "res://";
    for (char c : modulePath) {
        switch (c) {
            case '\\': url += "%5C"; break;
            case ' ': url += "%20"; break;
            case '%': url += "%25"; break;
            case '#': url += "%23"; break;
            default: url += c;
        }
    }
    return url + "/";
}

}  // namespace ui
