@echo off
rem corvan.bat NETLIST WIRELIST [REPORT]
rem
rem The comparison run that Corvane4 starts, in the folder of the files:
rem converts the schematic's netlist NETLIST.alt (or NETLIST.net) with
rem fenmark.exe into NETLIST-schematic.wrl, then compares the board's wire
rem list WIRELIST.wrl (File1) with the converted list (File2) using brax.exe,
rem writing the report REPORT (brax.rep without it).
rem
rem Today's formats go through wrl-import.exe: a NETLIST.net that is no
rem Orcad netlist (a KiCad netlist), or NETLIST.kicad.net where there is
rem neither .alt nor .net; and, where there is no WIRELIST.wrl, the board's
rem IPC-D-356 test netlist WIRELIST.d356 or WIRELIST.ipc, converted into
rem WIRELIST-layout.wrl.
rem
rem Every failure ends with a non-zero status and a line on the error stream
rem that says why; nothing is written over the netlist or either wire list.
rem Every name stands in double quotes and outside any ( ) block, so that no
rem character of a name (& | < > ^ ( ) and blanks) acts as the interpreter's.
rem fenmark.exe, wrl-import.exe and brax.exe are taken from beside this
rem script, else from PATH.
setlocal DisableDelayedExpansion
if "%~2"=="" goto usage
set "NETBASE=%~1"
set "WIREBASE=%~2"
set "REPORT=%~3"
rem A name that begins with "-" goes to the tools as .\NAME, never as an option.
if "%NETBASE:~0,1%"=="-" set "NETBASE=.\%NETBASE%"
if "%WIREBASE:~0,1%"=="-" set "WIREBASE=.\%WIREBASE%"
if "%REPORT:~0,1%"=="-" set "REPORT=.\%REPORT%"

set "FENMARK=fenmark.exe"
if exist "%~dp0fenmark.exe" set "FENMARK=%~dp0fenmark.exe"
set "IMPORT=wrl-import.exe"
if exist "%~dp0wrl-import.exe" set "IMPORT=%~dp0wrl-import.exe"
set "BRAX=brax.exe"
if exist "%~dp0brax.exe" set "BRAX=%~dp0brax.exe"

rem The netlist: .alt before .net (Windows names ignore letter case).
set "NETLIST="
if exist "%NETBASE%.alt" set "NETLIST=%NETBASE%.alt"
if not defined NETLIST goto no_alt
if exist "%NETBASE%.net" >&2 echo corvan.bat: warning: both "%NETBASE%.alt" and "%NETBASE%.net" exist; converting "%NETBASE%.alt"
goto have_netlist
:no_alt
if exist "%NETBASE%.net" set "NETLIST=%NETBASE%.net"
if defined NETLIST goto have_netlist
if exist "%NETBASE%.kicad.net" set "NETLIST=%NETBASE%.kicad.net"
if defined NETLIST goto have_netlist
>&2 echo corvan.bat: no netlist "%NETBASE%.alt" or "%NETBASE%.net" here
exit /b 1
:have_netlist

rem An Orcad netlist holds NETS (its section line) and no "(export", which a
rem KiCad netlist begins with; the same test as corvan.sh's. Any other .net
rem goes to wrl-import.exe, which tells its format from its content or
rem refuses it. (find, not findstr: Wine's findstr reports a match in any
rem file; by its full name, as another find may come first on PATH.)
set "CONVERTER=%FENMARK%"
set "CONVERTER_NAME=fenmark"
if /i "%NETLIST:~-4%"==".alt" goto have_converter
"%SystemRoot%\System32\find.exe" "(export" "%NETLIST%" >nul 2>&1
if not errorlevel 1 goto use_import
"%SystemRoot%\System32\find.exe" "NETS" "%NETLIST%" >nul 2>&1
if not errorlevel 1 goto have_converter
:use_import
set "CONVERTER=%IMPORT%"
set "CONVERTER_NAME=wrl-import"
:have_converter

set "WIRELIST=%WIREBASE%.wrl"
set "BOARD="
if exist "%WIRELIST%" goto have_wirelist
rem Without a wire list, the board's IPC-D-356 test netlist is converted into
rem one of its own name.
if exist "%WIREBASE%.d356" set "BOARD=%WIREBASE%.d356"
if not defined BOARD if exist "%WIREBASE%.ipc" set "BOARD=%WIREBASE%.ipc"
if not defined BOARD goto no_wirelist
set "WIRELIST=%WIREBASE%-layout.wrl"
goto have_wirelist
:no_wirelist
>&2 echo corvan.bat: no wire list "%WIRELIST%" here
exit /b 1
:have_wirelist

rem The converted list has a name of its own, so the board's wire list is
rem never overwritten, even when both files share a base name.
set "CONVERTED=%NETBASE%-schematic.wrl"
for %%F in ("%CONVERTED%") do set "CONVERTED_FULL=%%~fF"
for %%F in ("%WIRELIST%") do set "WIRELIST_FULL=%%~fF"
if /i "%CONVERTED_FULL%"=="%WIRELIST_FULL%" set "CONVERTED=%NETBASE%-schematic-converted.wrl"

rem The report must not be one of the inputs: full names compared, as
rem Windows compares them, without regard to letter case.
if not defined REPORT goto report_checked
for %%F in ("%REPORT%") do set "REPORT_FULL=%%~fF"
for %%F in ("%NETLIST%") do set "NETLIST_FULL=%%~fF"
for %%F in ("%CONVERTED%") do set "CONVERTED_FULL=%%~fF"
set "CLASH="
if /i "%REPORT_FULL%"=="%NETLIST_FULL%" set "CLASH=%NETLIST%"
if /i "%REPORT_FULL%"=="%WIRELIST_FULL%" set "CLASH=%WIRELIST%"
if /i "%REPORT_FULL%"=="%CONVERTED_FULL%" set "CLASH=%CONVERTED%"
if not defined BOARD goto clash_checked
for %%F in ("%BOARD%") do set "BOARD_FULL=%%~fF"
if /i "%REPORT_FULL%"=="%BOARD_FULL%" set "CLASH=%BOARD%"
:clash_checked
if not defined CLASH goto report_checked
>&2 echo corvan.bat: the report "%REPORT%" would overwrite "%CLASH%"; name another report
exit /b 1
:report_checked

"%CONVERTER%" "%NETLIST%" "%CONVERTED%"
set "STATUS=%errorlevel%"
if "%STATUS%"=="0" goto converted
>&2 echo corvan.bat: %CONVERTER_NAME% could not convert "%NETLIST%" into "%CONVERTED%" (status %STATUS%)
exit /b %STATUS%
:converted
if not defined BOARD goto board_ready
"%IMPORT%" "%BOARD%" "%WIRELIST%"
set "STATUS=%errorlevel%"
if "%STATUS%"=="0" goto board_ready
>&2 echo corvan.bat: wrl-import could not convert "%BOARD%" into "%WIRELIST%" (status %STATUS%)
exit /b %STATUS%
:board_ready

if defined REPORT goto brax_report
"%BRAX%" "%WIRELIST%" "%CONVERTED%"
goto compared
:brax_report
"%BRAX%" "%WIRELIST%" "%CONVERTED%" "%REPORT%"
:compared
set "STATUS=%errorlevel%"
if "%STATUS%"=="0" exit /b 0
>&2 echo corvan.bat: brax could not compare "%WIRELIST%" with "%CONVERTED%" (status %STATUS%)
exit /b %STATUS%

:usage
>&2 echo usage: corvan.bat NETLIST WIRELIST [REPORT]
exit /b 1
