// Ends by an exception that nothing catches, with the installer's terminate handler linked in:
//   terminate_probe MESSAGE     throws std::runtime_error(MESSAGE) out of main
//   terminate_probe --unknown   throws an int
#include <cstring>
#include <stdexcept>

int main(int argc, char** argv) {
    const char* message = argc > 1 ? argv[1] : "";
    if (std::strcmp(message, "--unknown") == 0) throw 42;
    throw std::runtime_error(message);
}
