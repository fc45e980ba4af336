// The compiled-in resource table of a module, as the resource compiler generates it. The
// generated source registers its table from a static initialiser; the layer finds the module
// that contains the table from the table's own address.
#pragma once

#include "win32/base.h"

typedef struct Win32ResourceFile {
    const char* path; // as the script names it
    const unsigned char* bytes;
    unsigned long size;
} Win32ResourceFile;

typedef struct Win32ResourceTable {
    const char* script; // the resource script, checked by the compiler
    unsigned long scriptSize;
    const Win32ResourceFile* files;
    unsigned long fileCount;
} Win32ResourceTable;

WINAPI_DECL void Win32RegisterResourceTable(const Win32ResourceTable* table);
WINAPI_DECL void Win32UnregisterResourceTable(const Win32ResourceTable* table);
