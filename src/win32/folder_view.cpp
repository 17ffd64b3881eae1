/*
 * Opens a folder in the shell's file window, with one of its files picked when a name is given.
 * showFolder first builds an item list for the joined path and asks the shell to open its folder
 * with that item selected. If the list cannot be made or that call fails, it opens the folder's
 * own item list through ShellExecuteExW instead. COM is initialised for the span of the call and
 * undone on return only if initialisation succeeded.
 */
#include "win32/folder_view.h"

#include <windows.h>

#include <objbase.h>
#include <shellapi.h>
#include <shlobj.h>

#include <stdexcept>

#include "win32/text.h"

namespace win32 {

namespace {

struct ItemList {
    explicit ItemList(const std::wstring& path) : items(::ILCreateFromPathW(path.c_str())) {}
    ~ItemList() { ::ILFree(items); }
    ItemList(const ItemList&) = delete;
    ItemList& operator=(const ItemList&) = delete;
    PIDLIST_ABSOLUTE items;
};

// The shell's calls want COM on the calling thread: the window's, single-threaded.
struct ComForThisCall {
    ComForThisCall()
        : result(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE)) {}
    ~ComForThisCall() {
        // S_FALSE also counts as success and needs balancing; a failure such as a different
        // apartment mode leaves COM alone.
        if (SUCCEEDED(result))
            ::CoUninitialize();
    }
    ComForThisCall(const ComForThisCall&) = delete;
    ComForThisCall& operator=(const ComForThisCall&) = delete;
    HRESULT result;
};

std::runtime_error cannotShow(const std::string& folder) {
    return std::runtime_error("Explorer could not be started to show the folder \"" + folder +
                              "\"");
}

}  // namespace

void showFolder(const std::string& folder, const std::string& selected) {
    const ComForThisCall com;
    const std::wstring wideFolder = widen(folder);
    if (!selected.empty()) {
        std::wstring file = wideFolder;
        // For example "C:\a" and "b.txt" give "C:\a\b.txt". An empty folder takes the name as it
        // is.
        if (!file.empty() && file.back() != L'\\' && file.back() != L'/')
            file += L'\\';
        file += widen(selected);
        // An item alone: its folder opens with it picked.
        const ItemList item(file);
        if (item.items && SUCCEEDED(::SHOpenFolderAndSelectItems(item.items, 0, nullptr, 0)))
            return;
    }
    const ItemList items(wideFolder);
    if (!items.items)
        throw cannotShow(folder);
    SHELLEXECUTEINFOW open{};
    open.cbSize = sizeof open;
    // NOASYNC makes the call finish before COM is uninitialised on return; NO_UI leaves failures
    // to the thrown error.
    open.fMask = SEE_MASK_IDLIST | SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
    open.lpIDList = items.items;
    open.nShow = SW_SHOWNORMAL;
    if (!::ShellExecuteExW(&open))
        throw cannotShow(folder);
}

}  // namespace win32
