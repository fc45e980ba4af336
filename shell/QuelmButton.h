// A button on a form, drawn by its container: eight bitmaps chosen by its state, its
// title over them, and a command fired when the left button is released over it.
#pragma once

#include <string>

#include "kit/QkExport.h"
#include "shell/QuelmControl.h"

// The offset added to control IDs above 10000 in the commands buttons send.
constexpr UINT QUELM_BUTTON_COMMAND_OFFSET = 30000;

class QK_EXPORT QuelmButton : public QuelmControl {
public:
    // The keys of the bitmap list, "1" to "8", less one.
    enum BitmapKey {
        kNormal = 0,
        kPressed,
        kChecked,
        kPressedChecked,
        kDisabled,
        kDisabledPressed,
        kSmall,
        kSmallPressed,
        kBitmapKeys
    };

    QuelmButton(unsigned int classID, QuelmContainer* parent, QuelmObject* after, QuelmSessionMgr* manager);
    // The clone constructor: the other button's bitmaps and names, never its pressed or
    // checked state.
    QuelmButton(QuelmObject* other, QuelmContainer* parent, QuelmObject* after, QuelmSessionMgr* manager);
    ~QuelmButton() override;

    QuelmObject* Clone(QuelmContainer* parent, QuelmObject* after) override;
    LRESULT MessageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    // Writes the bitmap names into the object link, then the object record.
    int StreamOut(QuelmStream* stream) override;
    void Position(int x, int y) override;
    void AssignImage() override;
    void RenderImage(int mode, HDC dc, RECT* rect) override;
    void RenderTitleBackground(int mode, HDC dc, RECT* rect) override;
    void RenderTitle(int mode, HDC dc, RECT* rect) override;
    int WillIAcceptTheDraggedObjects() override;
    LONG Drop(QuelmObject* dataObject, ULONG keys, POINT* point, ULONG* effect) override;
    // Takes over the other button's bitmaps (one more use each) and names. Meant for a
    // freshly cloned button: what this one held before is not released.
    void AbsorbAttributes(QuelmObject* other, int flag) override;

    // Plain stores of image-cache handles, without cache accounting.
    virtual HBITMAP hSetNormalBitmap(HBITMAP bitmap);
    virtual HBITMAP hGetNormalBitmap();
    virtual HBITMAP hSetCheckedBitmap(HBITMAP bitmap);
    virtual HBITMAP hGetCheckedBitmap();
    virtual HBITMAP hSetPressedBitmap(HBITMAP bitmap);
    virtual HBITMAP hGetPressedBitmap();
    virtual HBITMAP hSetPressedCheckedBitmap(HBITMAP bitmap);
    virtual HBITMAP hGetPressedCheckedBitmap();
    virtual HBITMAP hSetDisabledBitmap(HBITMAP bitmap);
    virtual HBITMAP hGetDisabledBitmap();
    virtual HBITMAP hSetDisabledPressedBitmap(HBITMAP bitmap);
    virtual HBITMAP hGetDisabledPressedBitmap();
    virtual HBITMAP hSetSmallBitmap(HBITMAP bitmap);
    virtual HBITMAP hGetSmallBitmap();
    virtual HBITMAP hSetSmallPressedBitmap(HBITMAP bitmap);
    virtual HBITMAP hGetSmallPressedBitmap();

    // Plain stores of string-cache handles.
    virtual int nSetNormalNameStrIndex(int handle);
    virtual int nGetNormalNameStrIndex();
    virtual int nSetPressedNameStrIndex(int handle);
    virtual int nGetPressedNameStrIndex();
    virtual int nSetCheckedNameStrIndex(int handle);
    virtual int nGetCheckedNameStrIndex();
    virtual int nSetPressedCheckedNameStrIndex(int handle);
    virtual int nGetPressedCheckedNameStrIndex();
    virtual int nSetDisabledNameStrIndex(int handle);
    virtual int nGetDisabledNameStrIndex();
    virtual int nSetDisabledPressedNameStrIndex(int handle);
    virtual int nGetDisabledPressedNameStrIndex();
    virtual int nSetSmallNameStrIndex(int handle);
    virtual int nGetSmallNameStrIndex();
    virtual int nSetSmallPressedNameStrIndex(int handle);
    virtual int nGetSmallPressedNameStrIndex();

    // Each releases its pair's two bitmaps and loads them again from their names.
    virtual void LoadNormalBitmaps();
    virtual void LoadCheckedBitmaps();
    virtual void LoadDisabledBitmaps();
    virtual void LoadSmallBitmaps();

    // Copy the name into a buffer of 1024 bytes, "" for none.
    virtual void GetNormalName(char* buffer);
    virtual void GetPressedName(char* buffer);
    virtual void GetCheckedName(char* buffer);
    virtual void GetPressedCheckedName(char* buffer);
    virtual void GetSmallName(char* buffer);
    virtual void GetSmallPressedName(char* buffer);
    virtual void GetDisabledName(char* buffer);
    virtual void GetDisabledPressedName(char* buffer);

    // Release the old name and keep the new one (handle 0 for an empty name).
    virtual void SetNormalName(char* name);
    virtual void SetPressedName(char* name);
    virtual void SetCheckedName(char* name);
    virtual void SetPressedCheckedName(char* name);
    virtual void SetSmallName(char* name);
    virtual void SetSmallPressedName(char* name);
    virtual void SetDisabledName(char* name);
    virtual void SetDisabledPressedName(char* name);

    // The bitmap list in the object link: "name;key" entries, names without folders.
    virtual void StoreBitmapList();
    virtual void AppendBitmapListEntry(const char* name, std::string& list, char key);
    virtual void ParseBitmapList();

protected:
    // The window a message is worked in: the own window with style 0x100, else the
    // parent container's.
    HWND WorkWindow(HWND window);
    // The release point of lParam, moved by the parent's scroll positions, inside the
    // image or title area, edges included.
    bool HitsRelease(LPARAM lParam);
    void RequestRepaint();
    // The command of a control ID: + 30000 when 10000 < id < 32767.
    static UINT CommandOf(UINT controlID);
    LRESULT Fire(HWND workWindow);

    int m_nNames[kBitmapKeys] = {};
    HBITMAP m_hBitmaps[kBitmapKeys] = {};

private:
    QuelmXImageCache* ImageCache();
    QuelmStringCache* StringCache();
    void SetName(BitmapKey key, const char* name);
    void GetName(BitmapKey key, char* buffer);
    void LoadPair(BitmapKey first);
    void ReleaseBitmap(BitmapKey key);
};
