#include "view_driver.h"
#include "view_io.h"

int main(int argc, char** argv) {
  wrl_view::KeepFileSizeErrors();
  return wrl_view::RunWrlView(argc, argv);
}
