// SPDX-License-Identifier: GPL-3.0-or-later
// Preloaded into a process, this kills it with SIGKILL the moment it renames
// a file over a path that ends as PROTOKOL_KILL_AT_RENAME says: a save cut
// off after its temporary file was written whole, as a crash or a power cut
// there would leave it. Any other rename goes through.

#ifndef _GNU_SOURCE
#define _GNU_SOURCE
#endif
#include <dlfcn.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>

extern "C" int rename(const char *from, const char *to) {
    const char *ending = getenv("PROTOKOL_KILL_AT_RENAME");
    if (ending && *ending && to) {
        const size_t length = strlen(to);
        const size_t endingLength = strlen(ending);
        if (length >= endingLength && strcmp(to + length - endingLength, ending) == 0)
            raise(SIGKILL);
    }
    using Rename = int (*)(const char *, const char *);
    static const Rename next = reinterpret_cast<Rename>(dlsym(RTLD_NEXT, "rename"));
    return next(from, to);
}
