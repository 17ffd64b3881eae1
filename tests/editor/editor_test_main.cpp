#include <QApplication>

#include "application_setup.h"
#include "window_test_main.h"

int main(int argc, char** argv) {
    return testsupport::runWindowTests(argc, argv, editor::prepareApplication);
}
