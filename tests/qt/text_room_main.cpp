// The text-room tests keep the desktop's platform theme: its font is what they
// measure against.
#include "qt/application_setup.h"
#include "window_test_main.h"

int main(int argc, char** argv) {
    return testsupport::runWindowTests(argc, argv, qtui::prepareApplication);
}
