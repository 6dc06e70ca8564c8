// wine_shell.exe: what the installer's suite asks of Windows, given one UTF-8 text on its
// standard input:
//
//   wine_shell run     runs the text as a command line, as Windows runs an uninstall entry's,
//                      with no shell's quoting in between; waits and ends with its exit code
//   wine_shell target  writes the path the shortcut (.lnk) at the text's path starts, as
//                      Windows' shell reads it
#include <shlobj.h>
#include <shobjidl.h>
#include <string>
#include <windows.h>

namespace {

int fail(const std::string &message)
{
    const std::string line = "wine_shell: " + message + "\n";
    DWORD written;
    WriteFile(GetStdHandle(STD_ERROR_HANDLE), line.data(), static_cast<DWORD>(line.size()),
              &written, nullptr);
    return 1;
}

std::wstring input()
{
    std::string utf8;
    char chunk[4096];
    DWORD read = 0;
    while (ReadFile(GetStdHandle(STD_INPUT_HANDLE), chunk, sizeof chunk, &read, nullptr) && read)
        utf8.append(chunk, read);
    while (!utf8.empty() && (utf8.back() == '\n' || utf8.back() == '\r'))
        utf8.pop_back();
    std::wstring text(utf8.size(), L'\0');
    text.resize(static_cast<size_t>(MultiByteToWideChar(CP_UTF8, 0, utf8.data(),
                                                        static_cast<int>(utf8.size()), text.data(),
                                                        static_cast<int>(text.size()))));
    return text;
}

int run(std::wstring commandLine)
{
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process;
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process))
        return fail("cannot start the command, error " + std::to_string(GetLastError()));
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 1;
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return static_cast<int>(status);
}

int target(const std::wstring &shortcut)
{
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    IShellLinkW *link = nullptr;
    IPersistFile *file = nullptr;
    if (FAILED(
            CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&link)))
        || FAILED(link->QueryInterface(IID_PPV_ARGS(&file))))
        return fail("no shell link object");
    wchar_t path[MAX_PATH] = {};
    const bool read = SUCCEEDED(file->Load(shortcut.c_str(), STGM_READ))
        && SUCCEEDED(link->GetPath(path, MAX_PATH, nullptr, SLGP_RAWPATH));
    file->Release();
    link->Release();
    if (!read)
        return fail("cannot read the shortcut");
    const int length = lstrlenW(path);
    std::string utf8(4 * static_cast<size_t>(length), '\0');
    utf8.resize(static_cast<size_t>(WideCharToMultiByte(
        CP_UTF8, 0, path, length, utf8.data(), static_cast<int>(utf8.size()), nullptr, nullptr)));
    DWORD written;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), utf8.data(), static_cast<DWORD>(utf8.size()),
              &written, nullptr);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    const std::string command = argc == 2 ? argv[1] : "";
    if (command == "run")
        return run(input());
    if (command == "target")
        return target(input());
    return fail("usage: wine_shell run|target < TEXT");
}
