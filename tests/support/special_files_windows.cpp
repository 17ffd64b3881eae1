#include <windows.h>

#include <stdexcept>

#include "special_files.h"

namespace testsupport {

// A pipe that a client can open while its server end is here and listening.
SpecialFiles::SpecialFiles(const TempDir&) {
    const std::string name =
        "\\\\.\\pipe\\duskmarrow-tests-" + std::to_string(::GetCurrentProcessId());
    HANDLE pipe = ::CreateNamedPipeA(name.c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE,
                                     PIPE_UNLIMITED_INSTANCES, 4096, 4096, 0, nullptr);
    if (pipe == INVALID_HANDLE_VALUE)
        throw std::runtime_error("CreateNamedPipe failed for " + name);
    pipe_ = pipe;
    paths_ = {name, "NUL"};
}

SpecialFiles::~SpecialFiles() {
    ::CloseHandle(static_cast<HANDLE>(pipe_));
}

}  // namespace testsupport
