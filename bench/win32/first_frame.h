// The moment a start-up benchmark program has painted its first frame, in
// milliseconds since the system created its process, written to standard
// output for bench/measure_startup_wine.sh.
#pragma once

#include <windows.h>

#include <cstdio>

inline void reportFirstFrame() {
    FILETIME created, exited, kernel, user, now;
    ::GetProcessTimes(::GetCurrentProcess(), &created, &exited, &kernel, &user);
    ::GetSystemTimePreciseAsFileTime(&now);
    const ULARGE_INTEGER start{{created.dwLowDateTime, created.dwHighDateTime}};
    const ULARGE_INTEGER end{{now.dwLowDateTime, now.dwHighDateTime}};
    std::printf("%.2f\n", static_cast<double>(end.QuadPart - start.QuadPart) / 10000.0);
    std::fflush(stdout);
}

// Shows `window`, paints it and its children at once, and reports the moment.
inline void showAndReportFirstFrame(HWND window, int showCommand) {
    ::ShowWindow(window, showCommand);
    ::RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    ::GdiFlush();
    reportFirstFrame();
}
