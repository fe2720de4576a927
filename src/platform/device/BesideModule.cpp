/*
 * Finds the file of the shared library holding this code with dladdr, then resolves a symbol in a
 * module file of the same folder through QLibrary.
 */
#include "device/BesideModule.h"

#include <QFileInfo>
#include <QLibrary>

#include <dlfcn.h>

void *resolveBesideModule(const char *module, const char *symbol, QString *error)
{
    Dl_info self{};
    if (!dladdr(reinterpret_cast<void *>(&resolveBesideModule), &self) || !self.dli_fname) {
        *error = QStringLiteral("the module's folder is unknown");
        return nullptr;
    }
    QLibrary library(QFileInfo(QString::fromLocal8Bit(self.dli_fname)).absolutePath() + QLatin1Char('/') +
                     QString::fromLatin1(module));
    void *found = reinterpret_cast<void *>(library.resolve(symbol));
    if (!found) *error = library.errorString();
    return found;
}
