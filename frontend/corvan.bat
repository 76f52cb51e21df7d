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
rem WIRELIST-layout.wrl. A WIRELIST-layout.wrl that this script made is made
rem again whenever its board file is newer, whichever of the two is named.
rem
rem NETLIST.corvan, when it exists, holds options for brax.exe, one a line
rem (blank lines and lines that begin with # are skipped): an option and,
rem after a blank, its value. A relative file name given to --accept or
rem --json is taken from the settings file's folder. The line --html is this
rem script's: brax.exe also writes its JSON document
rem REPORT-without-extension.json, and wrl-view.exe makes the page
rem REPORT-without-extension.html from it. Options that would break the run
rem (-q, --json -, a file name, --help) are refused.
rem
rem Every failure ends with a non-zero status and a line on the error stream
rem that says why; nothing is written over the netlist or either wire list.
rem The messages are corvan.sh's, word for word.
rem Every name stands in double quotes and outside any ( ) block, so that no
rem character of a name (& | < > ^ ( ) and blanks) acts as the interpreter's.
rem fenmark.exe, wrl-import.exe, brax.exe and wrl-view.exe are taken from
rem beside this script, else from PATH.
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
set "VIEW=wrl-view.exe"
if exist "%~dp0wrl-view.exe" set "VIEW=%~dp0wrl-view.exe"

rem The netlist: .alt before .net (Windows names ignore letter case), then
rem a KiCad netlist saved as .kicad.net.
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
>&2 echo corvan.bat: no netlist in "%CD%": tried "%NETBASE%.alt", "%NETBASE%.ALT", "%NETBASE%.net", "%NETBASE%.NET", "%NETBASE%.kicad.net", "%NETBASE%.KICAD.NET"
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

rem BOARD: the board file converted in this run; MADE_FROM: the board file
rem that the layout side comes from.
set "WIRELIST=%WIREBASE%.wrl"
set "BOARD="
set "MADE_FROM="
if exist "%WIRELIST%" goto check_made
rem Without a wire list, the board's IPC-D-356 test netlist is converted into
rem one of its own name.
if exist "%WIREBASE%.d356" set "BOARD=%WIREBASE%.d356"
if not defined BOARD if exist "%WIREBASE%.ipc" set "BOARD=%WIREBASE%.ipc"
if not defined BOARD goto no_wirelist
set "WIRELIST=%WIREBASE%-layout.wrl"
set "MADE_FROM=%BOARD%"
goto have_wirelist
:no_wirelist
>&2 echo corvan.bat: no wire list in "%CD%": tried "%WIREBASE%.wrl", "%WIREBASE%.WRL", "%WIREBASE%.d356", "%WIREBASE%.D356", "%WIREBASE%.ipc", "%WIREBASE%.IPC"
exit /b 1

rem A list that this script made from a board file (its name and wrl-import's
rem header for that format say so) is never compared older than the board.
rem (Wine's interpreter drops the header's "%": the rest is compared.)
:check_made
if not "%WIREBASE:~-7%"=="-layout" goto have_wirelist
set "SOURCEBASE=%WIREBASE:~0,-7%"
set "SOURCE="
if exist "%SOURCEBASE%.d356" set "SOURCE=%SOURCEBASE%.d356"
if not defined SOURCE if exist "%SOURCEBASE%.ipc" set "SOURCE=%SOURCEBASE%.ipc"
if not defined SOURCE goto have_wirelist
set "FIRST="
for /f "usebackq delims=" %%L in ("%WIRELIST%") do if not defined FIRST set "FIRST=%%L"
if not defined FIRST goto have_wirelist
if "%FIRST:~1,34%"==" Wrl-import converter   IPC-D-356 " goto made
if not "%FIRST:~0,34%"==" Wrl-import converter   IPC-D-356 " goto have_wirelist
:made
set "MADE_FROM=%SOURCE%"
rem The newer of the two comes last in a listing by date.
for %%F in ("%SOURCE%") do set "SOURCE_NAME=%%~nxF"
for %%F in ("%WIRELIST%") do set "WIRELIST_NAME=%%~nxF"
set "NEWER="
rem (A block of lines for the loop's body: Wine's interpreter runs what
rem follows an & after the loop. The block holds no name but %%F.)
for /f "delims=" %%F in ('dir /b /o:d /a:-d "%SOURCEBASE%*"') do (
  set "ENTRY=%%F"
  call :newer_entry
)
if not "%NEWER%"=="source" goto have_wirelist
>&2 echo corvan.bat: "%WIRELIST%" is older than "%SOURCE%"; making it again
set "BOARD=%SOURCE%"
:have_wirelist

rem The converted list has a name of its own, so the board's wire list is
rem never overwritten, even when both files share a base name.
set "CONVERTED=%NETBASE%-schematic.wrl"
for %%F in ("%CONVERTED%") do set "CONVERTED_FULL=%%~fF"
for %%F in ("%WIRELIST%") do set "WIRELIST_FULL=%%~fF"
if /i "%CONVERTED_FULL%"=="%WIRELIST_FULL%" set "CONVERTED=%NETBASE%-schematic-converted.wrl"

rem The board's settings: options for brax.exe, checked before anything runs.
set "SETTINGS=%NETBASE%.corvan"
for %%F in ("%NETBASE%") do set "SETTINGS_DIR=%%~dpF"
for %%F in ("%NETBASE%") do set "NETBASE_NAME=%%~nxF"
if "%NETBASE_NAME%"=="%NETBASE%" set "SETTINGS_DIR="
set BRAXOPTS=
set "HTML="
set "JSON="
set "ACCEPT="
set "REFUSAL="
if not exist "%SETTINGS%" goto settings_read
for /f "usebackq eol=# tokens=1,*" %%A in ("%SETTINGS%") do (
  set "OPT=%%A"
  set "VAL=%%B"
  call :setting
)
if not defined REFUSAL goto settings_read
>&2 echo corvan.bat: "%SETTINGS%": "%REFUSED%" cannot be passed to brax: %REFUSAL%
exit /b 1
:settings_read

rem With --html, brax's JSON document and the page take the report's name
rem with their own extensions (brax.rep without a report name).
set "PAGE="
if not defined HTML goto outputs_named
set "STEM=%REPORT%"
if not defined STEM set "STEM=brax.rep"
for %%F in ("%STEM%") do set "STEM_DIR=%%~dpF"
for %%F in ("%STEM%") do set "STEM_NAME=%%~nF"
for %%F in ("%STEM%") do set "STEM_FULL=%%~dpnF"
set "STEM=%STEM_FULL%"
if /i "%STEM_DIR%"=="%CD%\" set "STEM=%STEM_NAME%"
if "%STEM:~0,1%"=="-" set "STEM=.\%STEM%"
set "PAGE=%STEM%.html"
if defined JSON goto outputs_named
set "JSON=%STEM%.json"
set BRAXOPTS=%BRAXOPTS% "--json" "%STEM%.json"
:outputs_named

rem No output may be one of the inputs: full names compared, as Windows
rem compares them, without regard to letter case.
for %%F in ("%NETLIST%") do set "NETLIST_FULL=%%~fF"
for %%F in ("%CONVERTED%") do set "CONVERTED_FULL=%%~fF"
for %%F in ("%SETTINGS%") do set "SETTINGS_FULL=%%~fF"
set "BOARD_FULL="
if defined BOARD for %%F in ("%BOARD%") do set "BOARD_FULL=%%~fF"
set "ACCEPT_FULL="
if defined ACCEPT for %%F in ("%ACCEPT%") do set "ACCEPT_FULL=%%~fF"
if not defined REPORT goto report_checked
set "OUTPUT=%REPORT%"
call :clash
if not defined CLASH goto report_checked
>&2 echo corvan.bat: the report "%REPORT%" would overwrite "%CLASH%"; name another report
exit /b 1
:report_checked
if not defined PAGE goto outputs_checked
set "OUTPUT=%JSON%"
call :clash
if defined CLASH goto html_clash
set "OUTPUT=%PAGE%"
call :clash
if not defined CLASH goto outputs_checked
:html_clash
>&2 echo corvan.bat: "%OUTPUT%" (of --html) would overwrite "%CLASH%"; name another report
exit /b 1
:outputs_checked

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
"%BRAX%" %BRAXOPTS% "%WIRELIST%" "%CONVERTED%"
goto compared
:brax_report
"%BRAX%" %BRAXOPTS% "%WIRELIST%" "%CONVERTED%" "%REPORT%"
:compared
set "STATUS=%errorlevel%"
if "%STATUS%"=="0" goto compare_done
>&2 echo corvan.bat: brax could not compare "%WIRELIST%" with "%CONVERTED%" (status %STATUS%)
exit /b %STATUS%
:compare_done
if not defined PAGE exit /b %STATUS%
rem The page draws the board when the layout side came from a board file.
if defined MADE_FROM goto view_board
"%VIEW%" "%JSON%" -o "%PAGE%"
goto viewed
:view_board
"%VIEW%" "%JSON%" --board "%MADE_FROM%" -o "%PAGE%"
:viewed
set "VIEW_STATUS=%errorlevel%"
if "%VIEW_STATUS%"=="0" exit /b %STATUS%
>&2 echo corvan.bat: wrl-view could not make "%PAGE%" from "%JSON%" (status %VIEW_STATUS%)
exit /b %VIEW_STATUS%

:usage
>&2 echo corvan.bat: usage: corvan.bat NETLIST WIRELIST [REPORT]  (base names of NETLIST.alt and WIRELIST.wrl)
exit /b 1

rem One line of the settings: OPT, its value VAL. The first refusal is kept
rem in REFUSAL, with the line as REFUSED.
:setting
if defined REFUSAL goto :eof
if not defined OPT goto :eof
if "%OPT:~0,1%"=="#" goto :eof
call :trim_value
set "LINE=%OPT%"
if defined VAL set "LINE=%OPT% %VAL%"
if "%OPT%"=="--html" goto setting_html
if "%OPT%"=="-q" goto setting_quiet
if "%OPT%"=="--quiet" goto setting_quiet
if "%OPT%"=="--exit-code" goto setting_exit_code
if "%OPT%"=="--help" goto setting_nothing
if "%OPT%"=="--version" goto setting_nothing
if "%OPT%"=="--json" goto setting_value
if "%OPT%"=="--accept" goto setting_value
if "%OPT%"=="--anonymous" goto setting_value
if "%OPT%"=="-" goto setting_name
if not "%OPT:~0,1%"=="-" goto setting_name
if not defined VAL goto setting_pass
call :refuse "a value after %OPT% would be read as a file name"
goto :eof
:setting_html
if defined VAL goto refuse_html_value
set "HTML=yes"
goto :eof
:refuse_html_value
call :refuse "--html takes no value"
goto :eof
:setting_quiet
call :refuse "the run's console text would be lost"
goto :eof
:setting_exit_code
call :refuse "a difference would end the run as a failure"
goto :eof
:setting_nothing
call :refuse "brax would compare nothing"
goto :eof
:setting_name
call :refuse "the script names the files itself"
goto :eof
:setting_value
if defined VAL goto setting_has_value
call :refuse "%OPT% needs a value on its line"
goto :eof
:setting_has_value
if not "%OPT%"=="--json" goto setting_file
if not "%VAL%"=="-" goto setting_file
call :refuse "the document would go to the console"
goto :eof
:setting_file
if "%OPT%"=="--anonymous" goto setting_pass
rem A relative file name is read from the settings file's folder.
if not defined SETTINGS_DIR goto setting_file_named
if "%VAL:~0,1%"=="\" goto setting_file_named
if "%VAL:~0,1%"=="/" goto setting_file_named
if "%VAL:~1,1%"==":" goto setting_file_named
set "VAL=%SETTINGS_DIR%%VAL%"
:setting_file_named
if "%OPT%"=="--json" set "JSON=%VAL%"
if "%OPT%"=="--accept" set "ACCEPT=%VAL%"
:setting_pass
set BRAXOPTS=%BRAXOPTS% "%OPT%"
if defined VAL set BRAXOPTS=%BRAXOPTS% "%VAL%"
goto :eof

:refuse
set "REFUSAL=%~1"
set "REFUSED=%LINE%"
goto :eof

rem VAL without the blanks and tabs at its end.
:trim_value
if not defined VAL goto :eof
set "LAST=%VAL:~-1%"
if not "%LAST%"==" " if not "%LAST%"=="	" goto :eof
set "VAL=%VAL:~0,-1%"
goto trim_value

rem NEWER: which of the board file and its list ENTRY, in a listing by date, is.
:newer_entry
if /i "%ENTRY%"=="%SOURCE_NAME%" set "NEWER=source"
if /i "%ENTRY%"=="%WIRELIST_NAME%" set "NEWER=list"
goto :eof

rem CLASH: the input that OUTPUT would overwrite, if any.
:clash
set "CLASH="
for %%F in ("%OUTPUT%") do set "OUTPUT_FULL=%%~fF"
if /i "%OUTPUT_FULL%"=="%NETLIST_FULL%" set "CLASH=%NETLIST%"
if /i "%OUTPUT_FULL%"=="%WIRELIST_FULL%" set "CLASH=%WIRELIST%"
if /i "%OUTPUT_FULL%"=="%CONVERTED_FULL%" set "CLASH=%CONVERTED%"
if /i "%OUTPUT_FULL%"=="%SETTINGS_FULL%" set "CLASH=%SETTINGS%"
if defined BOARD_FULL if /i "%OUTPUT_FULL%"=="%BOARD_FULL%" set "CLASH=%BOARD%"
if defined ACCEPT_FULL if /i "%OUTPUT_FULL%"=="%ACCEPT_FULL%" set "CLASH=%ACCEPT%"
goto :eof
