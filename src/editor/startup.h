// Starting the editor: application object, fonts, Form1, message loop.
#pragma once

namespace editor {

// Runs the editor exactly as the program does; returns the exit code.
int runEditor(int argc, char* argv[]);

}  // namespace editor
