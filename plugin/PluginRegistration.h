// What the plug-in registers into the kit when the library is loaded: URL objects and
// the message and communications handlers.
#pragma once

void QkRegisterPlugin();
