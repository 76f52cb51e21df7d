#include "view_driver.h"

int main(int argc, char** argv) { return wrl_view::RunWrlView(argc, argv); }
