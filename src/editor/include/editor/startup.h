// Starting the editor: command line, application object, fonts, Form1, message loop.
#pragma once

class TForm1;

namespace editor {

struct CommandLine;

// Runs the editor exactly as the program does; returns the exit code.
int runEditor(int argc, char* argv[]);

// Opens the command line's FILE, if any, in Form1 once the message loop runs,
// so that the window is on screen before an error box about the file.
void handOverFile(TForm1& Form1, const CommandLine& commandLine);

}  // namespace editor
