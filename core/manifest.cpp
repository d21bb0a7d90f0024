/*
 * Locates, builds, writes and removes the visual-styles manifest beside the executable. The path
 * is AppPath plus the executable's base name plus ".exe.manifest". The content is XML with a
 * version built from the product numbers and the escaped base name, encoded as UTF-8.
 * WriteManifest writes only when no file is present and the folder is not an all-users install. It
 * succeeds only if the file exists afterwards. RemoveManifest skips deletion in an all-users
 * install and reports whether any file is left.
 */
#include "manifest.h"

#include "productinfo.h"
#include "programstate.h"
#include "settingsfile.h"

#include "platform/fileremoval.h"
#include "platform/wholefile.h"

QString ManifestPath() {
    return AppPath + ExecutableBaseName() + QStringLiteral(".exe.manifest");
}

QByteArray ManifestContent(const QString& baseName) {
    const QString version = QStringLiteral("%1.%2.0.%3")
                                .arg(ProductInfo::kMajor)
                                .arg(ProductInfo::kMinor)
                                .arg(ProductInfo::kRevision);
    // The base name is HTML-escaped so quotes or "&" in it cannot break the name attribute.
    const QString xml =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
                       "<assembly xmlns=\"urn:schemas-microsoft-com:asm.v1\" "
                       "manifestVersion=\"1.0\">"
                       "<assemblyIdentity processorArchitecture=\"x86\" version=\"%1\" "
                       "type=\"win32\" name=\"%2\"/>"
                       "<description>%3</description>"
                       "<dependency><dependentAssembly>"
                       "<assemblyIdentity type=\"win32\" "
                       "name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\" "
                       "publicKeyToken=\"6595b64144ccf1df\" language=\"*\" "
                       "processorArchitecture=\"x86\"/>"
                       "</dependentAssembly></dependency>"
                       "</assembly>\r\n")
            .arg(version, baseName.toHtmlEscaped(), ProductInfo::name());
    // UTF-8 matches the encoding the XML declaration names.
    return xml.toUtf8();
}

bool WriteManifest() {
    const QString path = ManifestPath();
    // Returning false here also keeps an existing manifest from being overwritten.
    if (FileExists(path) || InstalledForAllUsers())
        return false;
    // Written whole or not at all: a half-written file would count as present.
    // The next start looks for the manifest exactly this way; unless it will
    // find it, starting again would only write and restart once more.
    return WriteWholeFile(path, ManifestContent(ExecutableBaseName())) && FileExists(path);
}

bool RemoveManifest() {
    const QString path = ManifestPath();
    if (!InstalledForAllUsers())
        RemoveFileForced(path);
    // A manifest that was missing already yields true, while one kept in an all-users folder
    // yields false.
    return !FileExists(path);
}
