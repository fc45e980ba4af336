// Visibility of what libVOK exports. The library is built with hidden visibility;
// every class and function a host may call carries one of these.
#pragma once

#define QK_EXPORT __attribute__((visibility("default")))

// Plain exported functions and exported data have C linkage so hosts find them by name.
#define QK_EXPORT_C extern "C" QK_EXPORT
