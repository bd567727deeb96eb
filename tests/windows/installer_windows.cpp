// The Windows Installer package under Wine, as a school's IT deploys it:
// installed silently for every user, the installed program started and
// used, upgraded by a newer package, refused over a newer one, installed
// again at the same version, and removed silently without a trace.
//
// Usage: installer_windows PACKAGE.msi NEWER.msi OLDER.msi E2E.exe AUTHOR_FILE
// NEWER and OLDER are the same package at a higher and a lower version; E2E
// is the end-to-end test, run with --start against the installed program.

#include "checks.h"

#include <windows.h>

#include <msi.h>
#include <msiquery.h>
#include <shellapi.h>
#include <shlobj.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Runs a command line and returns its exit status.
DWORD run(std::wstring commandLine)
{
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process)) {
        std::printf("cannot run %s (error %lu)\n", narrow(commandLine).c_str(), GetLastError());
        return ~0UL;
    }
    WaitForSingleObject(process.hProcess, 300000);
    DWORD status = ~0UL;
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return status;
}

DWORD msiexec(const wchar_t* action, const std::wstring& package)
{
    return run(std::wstring(L"msiexec ") + action + L" \"" + package + L"\" /qn");
}

std::wstring knownFolder(REFKNOWNFOLDERID id)
{
    PWSTR path = nullptr;
    std::wstring folder;
    if (SUCCEEDED(SHGetKnownFolderPath(id, 0, nullptr, &path)))
        folder = path;
    CoTaskMemFree(path);
    return folder;
}

std::wstring fullPath(const wchar_t* path)
{
    wchar_t full[MAX_PATH * 4] = {};
    GetFullPathNameW(path, MAX_PATH * 4, full, nullptr);
    return full;
}

struct UninstallEntry {
    std::wstring version;
    std::wstring publisher;
    std::wstring icon;
};

std::wstring registryText(HKEY key, const wchar_t* name)
{
    wchar_t value[1024] = {};
    DWORD size = sizeof value;
    if (RegGetValueW(key, nullptr, name, RRF_RT_REG_SZ, nullptr, value, &size) != ERROR_SUCCESS)
        return L"";
    return value;
}

// The programs that Apps & features lists as Ionvale.
std::vector<UninstallEntry> uninstallEntries()
{
    std::vector<UninstallEntry> entries;
    HKEY list = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall", 0,
                      KEY_READ | KEY_WOW64_64KEY, &list) != ERROR_SUCCESS)
        return entries;
    wchar_t name[256];
    for (DWORD i = 0;; ++i) {
        DWORD length = 256;
        if (RegEnumKeyExW(list, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        HKEY entry = nullptr;
        if (RegOpenKeyExW(list, name, 0, KEY_READ | KEY_WOW64_64KEY, &entry) != ERROR_SUCCESS)
            continue;
        if (registryText(entry, L"DisplayName") == L"Ionvale")
            entries.push_back({registryText(entry, L"DisplayVersion"), registryText(entry, L"Publisher"),
                               registryText(entry, L"DisplayIcon")});
        RegCloseKey(entry);
    }
    RegCloseKey(list);
    return entries;
}

bool keyExists(HKEY root, const wchar_t* path)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, path, 0, KEY_READ | KEY_WOW64_64KEY, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

// One value from the package's own tables.
std::wstring packageQuery(const std::wstring& package, const wchar_t* query)
{
    MSIHANDLE database = 0, view = 0, record = 0;
    std::wstring value;
    if (MsiOpenDatabaseW(package.c_str(), MSIDBOPEN_READONLY, &database) == ERROR_SUCCESS &&
        MsiDatabaseOpenViewW(database, query, &view) == ERROR_SUCCESS && MsiViewExecute(view, 0) == ERROR_SUCCESS &&
        MsiViewFetch(view, &record) == ERROR_SUCCESS) {
        wchar_t text[256] = {};
        DWORD size = 256;
        MsiRecordGetStringW(record, 1, text, &size);
        value = text;
    }
    for (MSIHANDLE handle : {record, view, database})
        if (handle)
            MsiCloseHandle(handle);
    return value;
}

} // namespace

int main()
{
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (argc != 6) {
        std::fprintf(stderr, "usage: installer_windows PACKAGE.msi NEWER.msi OLDER.msi E2E.exe AUTHOR_FILE\n");
        return 2;
    }
    const std::wstring package = fullPath(argv[1]);
    const std::wstring newer = fullPath(argv[2]);
    const std::wstring older = fullPath(argv[3]);
    const std::wstring e2e = fullPath(argv[4]);
    const std::wstring authorFile = fullPath(argv[5]);
    std::string author;
    std::getline(std::ifstream(std::filesystem::path(authorFile)), author);
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);

    const std::wstring folder = knownFolder(FOLDERID_ProgramFiles) + L"\\Ionvale";
    const std::wstring program = folder + L"\\IONVAL~1.exe";
    // Where the Start menu entry goes: the package says every user's Start
    // menu. (Wine puts it in the installing user's even so.)
    check(packageQuery(package, L"SELECT `Value` FROM `Property` WHERE `Property` = 'ALLUSERS'") == L"1",
          "the package installs for every user of the machine");
    check(packageQuery(package, L"SELECT `Directory_` FROM `Shortcut`") == L"ProgramMenuFolder",
          "the package's Start menu entry goes in the Start menu");
    const std::vector<std::wstring> entryPlaces{knownFolder(FOLDERID_CommonPrograms) + L"\\Ionvale.lnk",
                                                knownFolder(FOLDERID_Programs) + L"\\Ionvale.lnk"};
    const auto startMenuEntry = [&entryPlaces]() -> std::wstring {
        for (const std::wstring& place : entryPlaces)
            if (GetFileAttributesW(place.c_str()) != INVALID_FILE_ATTRIBUTES)
                return place;
        return L"";
    };

    // A silent install.
    DWORD status = msiexec(L"/i", package);
    check(status == 0, "the package installs silently (status " + std::to_string(status) + ")");
    check(GetFileAttributesW(program.c_str()) != INVALID_FILE_ATTRIBUTES, "the program is in " + narrow(folder));
    const std::wstring entry = startMenuEntry();
    check(!entry.empty(), "the Start menu has an entry Ionvale");
    if (!entry.empty())
        std::printf("Start menu entry: %s\n", narrow(entry).c_str());
    std::vector<UninstallEntry> entries = uninstallEntries();
    check(entries.size() == 1, "Apps & features lists Ionvale once, not " + std::to_string(entries.size()) + " times");
    if (!entries.empty()) {
        check(entries[0].version == L"1.00", "Apps & features gives version 1.00, not " + narrow(entries[0].version));
        check(narrow(entries[0].publisher) == author,
              "Apps & features names the author as publisher, not " + narrow(entries[0].publisher));
    }

    // The installed program starts, shows Ferric's boxes and closes.
    status = run(L"\"" + e2e + L"\" \"" + program + L"\" 96 \"" + authorFile + L"\" --start");
    check(status == 0, "the installed program starts and shows Ferric's boxes");

    // The same version again, then a newer one: one Ionvale all along.
    status = msiexec(L"/i", package);
    check(status == 0, "the same version installs again (status " + std::to_string(status) + ")");
    check(uninstallEntries().size() == 1, "after installing the same version again, Ionvale is listed once");
    status = msiexec(L"/i", newer);
    check(status == 0, "a newer version installs over it (status " + std::to_string(status) + ")");
    entries = uninstallEntries();
    check(entries.size() == 1 && entries[0].version == L"1.01", "after the upgrade, Ionvale 1.01 is listed once");

    // An older one is refused, and changes nothing.
    status = msiexec(L"/i", older);
    check(status == ERROR_INSTALL_FAILURE, "an older version is refused with status 1603 (" + std::to_string(status) + ")");
    entries = uninstallEntries();
    check(entries.size() == 1 && entries[0].version == L"1.01", "the refused downgrade leaves Ionvale 1.01");
    check(GetFileAttributesW(program.c_str()) != INVALID_FILE_ATTRIBUTES, "the refused downgrade leaves the program");

    // A silent removal leaves nothing.
    status = msiexec(L"/x", newer);
    check(status == 0, "the package removes silently (status " + std::to_string(status) + ")");
    check(GetFileAttributesW(folder.c_str()) == INVALID_FILE_ATTRIBUTES, "the program's folder is gone");
    check(startMenuEntry().empty(), "the Start menu entry is gone");
    check(uninstallEntries().empty(), "Apps & features no longer lists Ionvale");
    check(!keyExists(HKEY_LOCAL_MACHINE, L"Software\\Ionvale"), "the machine's registry holds nothing of Ionvale");
    check(!keyExists(HKEY_CURRENT_USER, L"Software\\Ionvale"), "the user's registry holds nothing of Ionvale");

    return finish();
}
