@echo off
rem corvan.bat NETLIST WIRELIST [REPORT]
rem
rem The comparison run that Corvane4 starts, in the folder of the files:
rem converts the schematic's netlist NETLIST.alt (or NETLIST.net) with
rem fenmark.exe into NETLIST-schematic.wrl, then compares the board's wire
rem list WIRELIST.wrl (File1) with the converted list (File2) using brax.exe,
rem writing the report REPORT (brax.rep without it).
rem
rem Every failure ends with a non-zero status and a line on the error stream
rem that says why; nothing is written over the netlist or either wire list.
rem Every name stands in double quotes and outside any ( ) block, so that no
rem character of a name (& | < > ^ ( ) and blanks) acts as the interpreter's.
rem fenmark.exe and brax.exe are taken from beside this script, else from PATH.
setlocal DisableDelayedExpansion
if "%~2"=="" goto usage
set "NETBASE=%~1"
set "WIREBASE=%~2"
set "REPORT=%~3"

set "FENMARK=fenmark.exe"
if exist "%~dp0fenmark.exe" set "FENMARK=%~dp0fenmark.exe"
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
>&2 echo corvan.bat: no netlist "%NETBASE%.alt" or "%NETBASE%.net" here
exit /b 1
:have_netlist

set "WIRELIST=%WIREBASE%.wrl"
if exist "%WIRELIST%" goto have_wirelist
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
if not defined CLASH goto report_checked
>&2 echo corvan.bat: the report "%REPORT%" would overwrite "%CLASH%"; name another report
exit /b 1
:report_checked

"%FENMARK%" "%NETLIST%" "%CONVERTED%"
set "STATUS=%errorlevel%"
if "%STATUS%"=="0" goto converted
>&2 echo corvan.bat: fenmark could not convert "%NETLIST%" into "%CONVERTED%" (status %STATUS%)
exit /b %STATUS%
:converted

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
