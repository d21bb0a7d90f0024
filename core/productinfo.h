/*
 * Fixed texts and version numbers that windows show about the build. The numbers come from the
 * macros in version.h, and versionText joins them with dots.
 */
#pragma once

#include "version.h"

#include <QString>

// Constants of the build that several windows show.
namespace ProductInfo {

inline QString name() {
    return QStringLiteral("Pwforge");
}

inline constexpr int kMajor = PWFORGE_VERSION_MAJOR;
inline constexpr int kMinor = PWFORGE_VERSION_MINOR;
inline constexpr int kRevision = PWFORGE_VERSION_REVISION;

// "1.1.0": major, minor, revision.
inline QString versionText() {
    // Each arg fills the lowest placeholder still left, so these three calls must keep this order.
    return QStringLiteral("%1.%2.%3").arg(kMajor).arg(kMinor).arg(kRevision);
}

inline QString fileDescription() {
    return QStringLiteral("Verschlüsselt Passwörter für .htpasswd-Dateien");
}

inline QString copyright() {
    return QStringLiteral("Copyright © 2026 die Pwforge-Entwickler");
}

} // namespace ProductInfo
