// What the desktop shell registers into the kit when the library is loaded: its
// controls and file objects in the factory's table, the file manager's slot and the
// directory finder.
#pragma once

void QkRegisterShell();
