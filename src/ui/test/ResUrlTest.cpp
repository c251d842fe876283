#include <gtest/gtest.h>

#include "ui/ResUrl.h"

namespace {

struct ResUrlCase {
    const char* path;
    const char* url;
};

TEST(ResUrl, EscapesWhatWouldBreakTheAddress) {
    const ResUrlCase cases[] = {
        {"C:\\Temp\\setup x.exe", "res://C:%5CTemp%5Csetup%20x.exe/"},
        {"C:\\a\\b.exe", "res://C:%5Ca%5Cb.exe/"},
        {"C:\\C#\\100%\\s.exe", "res://C:%5CC%23%5C100%25%5Cs.exe/"},
        {"C:\\Tmp\\\xc3\xa9t\xc3\xa9\\s.exe", "res://C:%5CTmp%5C\xc3\xa9t\xc3\xa9%5Cs.exe/"},
        {"", "res:///"},
    };
    for (const ResUrlCase& c : cases) EXPECT_EQ(ui::resBaseUrl(c.path), c.url) << c.path;
}

}  // namespace
