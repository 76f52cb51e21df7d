// Corvane4 on Win32: the main form and its message loop.
#include <windows.h>

#include <exception>
#include <stdexcept>

#include "form-win32.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  try {
    corvane4::Win32Form form;
    if (!form.Create(instance)) throw std::runtime_error("the main window cannot be created");
    corvane4::RunMessageLoop(&form);
  } catch (const std::exception& e) {
    corvane4::ShowError(nullptr, e.what());
  }
  return 0;
}
