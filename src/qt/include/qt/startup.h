// Starting the editor: command line, application object, fonts, Form1, message loop.
#pragma once

namespace qtui {

class Form1Window;
struct CommandLine;

// Runs the editor exactly as the program does; returns the exit code.
int runEditor(int argc, char* argv[]);

// Opens the command line's FILE, if any, in Form1 once the message loop runs,
// so that the window is on screen before an error box about the file.
void handOverFile(Form1Window& Form1, const CommandLine& commandLine);

}  // namespace qtui
