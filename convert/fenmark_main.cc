#include "fenmark_driver.h"

int main(int argc, char** argv) { return fenmark::RunFenmark(argc, argv); }
