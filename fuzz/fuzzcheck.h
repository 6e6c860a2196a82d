// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdio>
#include <cstdlib>

// A broken promise of the code under test: reported with the expression and
// ended with abort(), which libFuzzer and the replay runner both count as a
// finding.
#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition);     \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)

// Each argument is bound to a reference first, so it is evaluated once though its value is both
// compared and printed. A compared type needs a fuzzDescribe overload below, and the byte arrays
// these return live until fprintf is done, which keeps the constData() pointers valid. An argument
// must not itself use the names fuzzActual or fuzzExpected.
#define FUZZ_CHECK_EQUAL(actual, expected)                                                         \
    do {                                                                                           \
        const auto &fuzzActual = (actual);                                                         \
        const auto &fuzzExpected = (expected);                                                     \
        if (!(fuzzActual == fuzzExpected)) {                                                       \
            std::fprintf(stderr, "%s:%d: %s != %s\n  actual:   %s\n  expected: %s\n", __FILE__,    \
                         __LINE__, #actual, #expected, fuzzDescribe(fuzzActual).constData(),       \
                         fuzzDescribe(fuzzExpected).constData());                                  \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)

// Blanks, commas and semicolons stay readable; control characters and letters beyond ASCII become
// escapes of their UTF-8 bytes, so a CR shows as %0D.
inline QByteArray fuzzDescribe(const QString &s) {
    return s.toUtf8().toPercentEncoding(" ,;");
}
// Encoded without decoding first, so a byte that is not valid UTF-8 still shows: 0xFF as %FF. A
// zero byte becomes %00 and cannot end the %s early.
inline QByteArray fuzzDescribe(const QByteArray &b) {
    return b.toPercentEncoding(" ,;");
}
inline QByteArray fuzzDescribe(long long v) {
    return QByteArray::number(v);
}
// Without this exact match an int would convert equally well to long long and to bool, and the
// call would be ambiguous.
inline QByteArray fuzzDescribe(int v) {
    return QByteArray::number(v);
}
// Keeps a bool from being promoted to int and printed as 1 or 0.
inline QByteArray fuzzDescribe(bool v) {
    return v ? "true" : "false";
}
