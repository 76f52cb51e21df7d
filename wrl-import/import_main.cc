#include "import_driver.h"

int main(int argc, char** argv) { return wrl_import::RunWrlImport(argc, argv); }
