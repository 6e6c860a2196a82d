// SPDX-License-Identifier: GPL-3.0-or-later
// Preloaded into a process, this makes ICU refuse to open any converter: Qt
// then has no Windows-1250 converter, as Qt built without ICU (its Windows
// builds) has none. ICU's functions carry its major version in their names;
// the one the process uses is taken, the others are never looked for.

#define PROTOKOL_REFUSE_CONVERTERS(version)                                                        \
    extern "C" void *ucnv_open_##version(const char *, int *status) {                              \
        if (status)                                                                                \
            *status = 4; /* U_FILE_ACCESS_ERROR */                                                 \
        return nullptr;                                                                            \
    }

PROTOKOL_REFUSE_CONVERTERS(60)
PROTOKOL_REFUSE_CONVERTERS(63)
PROTOKOL_REFUSE_CONVERTERS(66)
PROTOKOL_REFUSE_CONVERTERS(67)
PROTOKOL_REFUSE_CONVERTERS(70)
PROTOKOL_REFUSE_CONVERTERS(71)
PROTOKOL_REFUSE_CONVERTERS(72)
PROTOKOL_REFUSE_CONVERTERS(73)
PROTOKOL_REFUSE_CONVERTERS(74)
PROTOKOL_REFUSE_CONVERTERS(75)
PROTOKOL_REFUSE_CONVERTERS(76)
PROTOKOL_REFUSE_CONVERTERS(77)
