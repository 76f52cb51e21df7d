#include "convert/text_io.h"
#include "import_driver.h"

int main(int argc, char** argv) {
  fenmark::KeepFileSizeErrors();
  return wrl_import::RunWrlImport(argc, argv);
}
