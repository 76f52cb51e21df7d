# Makes the Wine prefix that WINEPREFIX names, once, and waits until Wine has
# written it, so that the first program started in it does not race Wine's
# own first start. Read by CTest before it lists the Windows tests; the
# scripts run it as `cmake -P cmake/make-wine-prefix.cmake`.
if("$ENV{WINEPREFIX}" STREQUAL "")
  message(FATAL_ERROR "WINEPREFIX is not set: the windows presets set it")
endif()
set(_prefix "$ENV{WINEPREFIX}")
set(_ready "${_prefix}/corvane-prefix-ready")
if(NOT EXISTS "${_ready}")
  get_filename_component(_parent "${_prefix}" DIRECTORY)
  file(MAKE_DIRECTORY "${_parent}")
  file(LOCK "${_prefix}.lock" TIMEOUT 900 RESULT_VARIABLE _locked)
  if(NOT EXISTS "${_ready}")
    message(NOTICE "Making the Wine prefix ${_prefix} (once)")
    execute_process(COMMAND wineboot --init
                    RESULT_VARIABLE _status OUTPUT_VARIABLE _output ERROR_VARIABLE _output)
    if(NOT _status EQUAL 0)
      message(FATAL_ERROR "wineboot --init failed (${_status}):\n${_output}")
    endif()
    # Wine draws the window frame itself: there is no window manager under Xvfb.
    execute_process(COMMAND wine reg add "HKCU\\Software\\Wine\\X11 Driver" /v Managed /d N /f
                    RESULT_VARIABLE _status OUTPUT_VARIABLE _output ERROR_VARIABLE _output)
    if(NOT _status EQUAL 0)
      message(FATAL_ERROR "wine reg add failed (${_status}):\n${_output}")
    endif()
    execute_process(COMMAND wineserver -w)
    file(TOUCH "${_ready}")
    message(NOTICE "Wine prefix ready")
  endif()
  file(LOCK "${_prefix}.lock" RELEASE)
endif()
