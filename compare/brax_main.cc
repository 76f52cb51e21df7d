#include "brax_driver.h"
#include "text_io.h"

int main(int argc, char** argv) {
  brax::KeepFileSizeErrors();
  return brax::RunBrax(argc, argv);
}
