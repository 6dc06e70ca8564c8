// offer_text.exe: puts the UTF-8 text it reads from its standard input on the Windows clipboard,
// as a Windows program's copy does, and ends. The Windows suite offers its texts this way, on
// the clipboard of the prefix the program under test runs in; Wine gives them to X from there.
#include <windows.h>

namespace {

int fail(const char *message)
{
    DWORD written;
    WriteFile(GetStdHandle(STD_ERROR_HANDLE), message, lstrlenA(message), &written, nullptr);
    return 1;
}

// Wine carries this clipboard to X from a thread of the desktop's process (explorer.exe, one
// for each run of programs), whose window takes messages only once it has taken X's clipboard
// in, which empties this one (Wine 8.0): a text put here before then would be lost.
bool bridgeReady()
{
    DWORD desktop = 0;
    GetWindowThreadProcessId(GetDesktopWindow(), &desktop);
    for (HWND window = nullptr;
         (window = FindWindowExW(HWND_MESSAGE, window, L"__wine_clipboard_manager", nullptr));) {
        DWORD process = 0;
        DWORD_PTR result;
        GetWindowThreadProcessId(window, &process);
        if (process == desktop
            && SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_BLOCK, 1000, &result))
            return true;
    }
    return false;
}

} // namespace

int main()
{
    static char utf8[1 << 20];
    DWORD length = 0;
    for (DWORD read; length < sizeof utf8; length += read) {
        if (!ReadFile(GetStdHandle(STD_INPUT_HANDLE), utf8 + length, sizeof utf8 - length, &read,
                      nullptr)
            || read == 0)
            break;
    }
    if (length == sizeof utf8)
        return fail("offer_text: the text is longer than 1 MiB\n");
    const int size = static_cast<int>(length);
    const int units = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8, size, nullptr, 0);
    if (units == 0 && size != 0)
        return fail("offer_text: the text is not UTF-8\n");
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (units + 1) * sizeof(wchar_t));
    auto *text = memory ? static_cast<wchar_t *>(GlobalLock(memory)) : nullptr;
    if (!text)
        return fail("offer_text: out of memory\n");
    MultiByteToWideChar(CP_UTF8, 0, utf8, size, text, units);
    text[units] = 0;
    GlobalUnlock(memory);

    // Waited for as long as the suite waits for anything.
    const ULONGLONG deadline = GetTickCount64() + 30000;
    while (!bridgeReady()) {
        if (GetTickCount64() > deadline)
            return fail("offer_text: Wine's clipboard bridge to X did not answer for 30 s\n");
        Sleep(20);
    }
    // Whoever copies holds the clipboard open for a moment: the program, or the bridge serving
    // a read.
    while (!OpenClipboard(nullptr)) {
        if (GetTickCount64() > deadline)
            return fail("offer_text: the clipboard stayed open by another program for 30 s\n");
        Sleep(20);
    }
    const bool offered = EmptyClipboard() && SetClipboardData(CF_UNICODETEXT, memory);
    CloseClipboard();
    if (!offered) {
        GlobalFree(memory);
        return fail("offer_text: the clipboard did not take the text\n");
    }
    return 0;
}
