#include "brax_driver.h"

int main(int argc, char** argv) { return brax::RunBrax(argc, argv); }
