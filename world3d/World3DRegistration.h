// What the 3D world registers into the kit when the library is loaded: its classes in
// the factory's table and its managers in the session's slots.
#pragma once

void QkRegisterWorld3D();
