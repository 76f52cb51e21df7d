#include "fenmark_driver.h"
#include "text_io.h"

int main(int argc, char** argv) {
  fenmark::KeepFileSizeErrors();
  return fenmark::RunFenmark(argc, argv);
}
