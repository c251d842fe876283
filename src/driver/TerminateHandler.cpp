// The installer's end when an exception leaves a thread or a noexcept function. It stands in for
// the C++ library's verbose handler: that one names the exception's type through the library's
// demangler (some 45 KiB of the installer's code) and ends with abort(), which in a windowed
// program shows the C runtime's error box, and a silent run would wait on that box for ever.
// This one logs the exception's message and ends the process at once with abort()'s exit code.
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "base/Logger.h"
#include "driver/ExitCode.h"

namespace {

void report(const char* line, const char* message) noexcept {
    std::fprintf(stderr, "%s%s\n", line, message);
    std::fflush(stderr);
    QRT_LOG_ERROR(line << message);
}

}  // namespace

// Defining the library's default handler here keeps its own definition, and the demangler it
// calls, out of the link; the library installs this one at start-up.
namespace __gnu_cxx {
void __verbose_terminate_handler() {
    // A second terminate while this one logs (a fault in the log itself) ends without logging.
    static bool entered = false;
    if (!entered) {
        entered = true;
        try {
            if (const std::exception_ptr pending = std::current_exception()) std::rethrow_exception(pending);
            report("terminate called without an active exception", "");
        } catch (const std::exception& error) {
            report("terminate called after throwing an exception: ", error.what());
        } catch (...) {
            report("terminate called after throwing an exception of an unknown type", "");
        }
    }
    // The exit code of abort(), which is what the library's handler ended with.
    std::_Exit(exitcode::kTerminated);
}
}  // namespace __gnu_cxx
