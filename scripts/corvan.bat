@echo off
rem corvan.bat NETLIST WIRELIST REPORT
rem
rem The comparison run that Corvane4 starts, in the folder of the files:
rem converts the schematic's netlist NETLIST.alt (or NETLIST.net) with
rem fenmark.exe, then compares the board's wire list WIRELIST.wrl (File1) with
rem the converted list (File2) using brax.exe, writing the report REPORT
rem (brax.rep without it).
rem fenmark.exe and brax.exe are taken from beside this script, else from PATH.
setlocal
if "%~2"=="" (
  echo usage: corvan.bat NETLIST WIRELIST [REPORT] 1>&2
  exit /b 1
)
set "NETBASE=%~1"
set "WIREBASE=%~2"
set "REPORT=%~3"

set "FENMARK=fenmark.exe"
if exist "%~dp0fenmark.exe" set "FENMARK=%~dp0fenmark.exe"
set "BRAX=brax.exe"
if exist "%~dp0brax.exe" set "BRAX=%~dp0brax.exe"

set "NETLIST="
if exist "%NETBASE%.alt" set "NETLIST=%NETBASE%.alt"
if not defined NETLIST if exist "%NETBASE%.net" set "NETLIST=%NETBASE%.net"
if not defined NETLIST (
  echo corvan.bat: no netlist %NETBASE%.alt or %NETBASE%.net here 1>&2
  exit /b 1
)

rem The converted list has a name of its own, so the board's wire list is
rem never overwritten, even when both files share a base name.
set "CONVERTED=%NETBASE%-netlist.wrl"
if /i "%CONVERTED%"=="%WIREBASE%.wrl" set "CONVERTED=%NETBASE%-netlist-converted.wrl"

"%FENMARK%" "%NETLIST%" "%CONVERTED%"
if errorlevel 1 exit /b %errorlevel%
if "%~3"=="" (
  "%BRAX%" "%WIREBASE%.wrl" "%CONVERTED%"
) else (
  "%BRAX%" "%WIREBASE%.wrl" "%CONVERTED%" "%REPORT%"
)
