#pragma once

// Modules that stay out of start-up (the camera, the barcode reader) sit in
// the folder of the library that holds this code and are opened on first use.

#include <QString>

// The address of `symbol` in the module file `module` of that folder, or
// nullptr with the reason in `error`. The module stays loaded.
void *resolveBesideModule(const char *module, const char *symbol, QString *error);
