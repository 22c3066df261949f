// The pool of button pictures from vo_baseresources.dll.
#include "filtergui/vo_gdi.h"
#include "filtergui/vo_graphcontrol.h"

#include "resource_module.h"

#include <windows.h>

#include <exception>
#include <string>
#include <vector>

namespace {

// One entry per distinct resource name. The entry's position in the pool is the index that callers
// keep.
struct SPooled {
    std::wstring name;
    CVoBitmap bitmap;
};

// Kept for the process: buttons of any dialog may show them at any time.
std::vector<SPooled>& Pool() {
    static std::vector<SPooled> pool;
    return pool;
}

} // namespace

// Asking again with the same name returns the existing index without loading anything. Entries are
// only ever appended, so an index stays valid for the life of the process. A missing resource
// library, an image that fails to load, or a throw all give -1.
int CVoBitmapPool::AddImageBaseUI(const wchar_t* name) {
    if (!name)
        return -1;
    try {
        std::vector<SPooled>& pool = Pool();
        for (size_t i = 0; i < pool.size(); ++i) {
            if (pool[i].name == name)
                return static_cast<int>(i);
        }
        const HMODULE resources = VoBaseResources();
        // LR_LOADMAP3DCOLORS maps the bitmap's grey shades to the current 3D system colours, so
        // the picture blends with the button face.
        CVoBitmap bitmap(resources ? static_cast<HBITMAP>(LoadImageW(resources, name, IMAGE_BITMAP,
                                                                     0, 0, LR_LOADMAP3DCOLORS))
                                   : nullptr);
        if (!bitmap)
            return -1;
        // The pool keeps the bitmap. A button given its handle only shows it and does not own it.
        pool.push_back({name, std::move(bitmap)});
        return static_cast<int>(pool.size() - 1);
    } catch (const std::exception&) {
        return -1;
    }
}

// The index must come from AddImageBaseUI. A negative or past-the-end index, or a control id with
// no window, returns false without touching the button.
bool VO_SetButtonBitmapFromPool(HWND dialog, int id, int index) {
    const HWND button = GetDlgItem(dialog, id);
    const std::vector<SPooled>& pool = Pool();
    if (!button || index < 0 || static_cast<size_t>(index) >= pool.size())
        return false;
    // Without BS_BITMAP the button would go on drawing its text and ignore the image.
    SetWindowLongPtrW(button, GWL_STYLE, GetWindowLongPtrW(button, GWL_STYLE) | BS_BITMAP);
    SendMessageW(button, BM_SETIMAGE, IMAGE_BITMAP,
                 reinterpret_cast<LPARAM>(pool[static_cast<size_t>(index)].bitmap.Get()));
    return true;
}

// This only takes the image off the button; the bitmap stays in the pool for other buttons.
void VO_DestroyButtonBitmapFromPool(HWND dialog, int id) {
    if (const HWND button = GetDlgItem(dialog, id))
        SendMessageW(button, BM_SETIMAGE, IMAGE_BITMAP, 0);
}
