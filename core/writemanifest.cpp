// Build-time helper: writes the visual-styles manifest for an installed
// program folder, whose users may not be able to write it themselves.
//   writemanifest <base name> <output file>
#include "manifest.h"

#include "platform/wholefile.h"

#include <QString>

int main(int argc, char** argv) {
    if (argc != 3)
        return 2;
    return WriteWholeFile(QString::fromLocal8Bit(argv[2]),
                          ManifestContent(QString::fromLocal8Bit(argv[1])))
               ? 0
               : 1;
}
