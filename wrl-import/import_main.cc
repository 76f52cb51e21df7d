#include "import_driver.h"
#include "convert/text_io.h"

int main(int argc, char** argv) {
  fenmark::KeepFileSizeErrors();
  return wrl_import::RunWrlImport(argc, argv);
}
