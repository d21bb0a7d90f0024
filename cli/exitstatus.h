#pragma once

// The exit statuses htpasswd documents; scripts written for htpasswd test them.
enum ExitStatus : int {
    ExitDone = 0,
    ExitFileProblem = 1,    // cannot read, create or write the file
    ExitBadCommandLine = 2, // also a refused method or work factor
    ExitNotVerified = 3,    // typed passwords differ, or -v found a wrong password
    ExitInterrupted = 4,
    ExitTooLong = 5,     // user name, password or record
    ExitBadUserName = 6, // ':', control characters, empty; -v of an unknown user
    ExitNotPasswordFile = 7,
};
