// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/console.h"

#include <QFile>

#include <algorithm>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#endif

namespace {

#ifdef Q_OS_WIN

QString systemText(DWORD error) {
    return qt_error_string(static_cast<int>(error));
}

// The handle a stream goes to: the one the program was given (a file or a
// pipe when redirected), or else the console of the process that started it.
// A program started from the Start menu has neither, and what it would print
// goes nowhere; no console window is opened for it.
HANDLE handleOf(console::Stream stream) {
    const HANDLE given =
        GetStdHandle(stream == console::Stream::Output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
    if (given && given != INVALID_HANDLE_VALUE)
        return given;
    static const HANDLE parentConsole = [] {
        if (!AttachConsole(ATTACH_PARENT_PROCESS))
            return INVALID_HANDLE_VALUE;
        return CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    }();
    return parentConsole;
}

// The output given as characters or as UTF-8 bytes, the other null: each is
// converted only for the kind of handle that takes the other (the table may
// be many megabytes).
std::optional<QString> write(console::Stream stream, const QString *text, const QByteArray *utf8) {
    const HANDLE handle = handleOf(stream);
    if (handle == INVALID_HANDLE_VALUE)
        return QStringLiteral("program nebyl spuštěn z příkazového řádku");
    DWORD mode = 0;
    if (GetConsoleMode(handle, &mode)) {
        // A console takes the characters themselves, so its code page
        // (852 or 1250 on a Czech system, 437 elsewhere) does not matter.
        const QString shown = text ? *text : QString::fromUtf8(*utf8);
        const auto *characters = reinterpret_cast<const wchar_t *>(shown.utf16());
        qsizetype left = shown.size();
        while (left > 0) {
            DWORD written = 0;
            const DWORD chunk = static_cast<DWORD>(std::min<qsizetype>(left, 8192));
            if (!WriteConsoleW(handle, characters, chunk, &written, nullptr) || written == 0)
                return systemText(GetLastError());
            characters += written;
            left -= written;
        }
        return std::nullopt;
    }
    const QByteArray encoded = utf8 ? *utf8 : text->toUtf8();
    const char *bytes = encoded.constData();
    qsizetype left = encoded.size();
    while (left > 0) {
        DWORD written = 0;
        const DWORD chunk = static_cast<DWORD>(std::min<qsizetype>(left, 1 << 20));
        if (!WriteFile(handle, bytes, chunk, &written, nullptr) || written == 0)
            return systemText(GetLastError());
        bytes += written;
        left -= written;
    }
    return std::nullopt;
}

#else

// Unbuffered, so that a failure is seen here; its reason is Qt's, in Czech
// where Qt has it.
std::optional<QString> write(console::Stream stream, const QByteArray &bytes) {
    QFile out;
    if (!out.open(stream == console::Stream::Output ? 1 : 2,
                  QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::DontCloseHandle))
        return out.errorString();
    qint64 written = 0;
    while (written < bytes.size()) {
        const qint64 n = out.write(bytes.constData() + written, bytes.size() - written);
        if (n <= 0)
            return out.errorString();
        written += n;
    }
    return std::nullopt;
}

#endif

} // namespace

std::optional<QString> console::writeText(Stream stream, const QString &text) {
#ifdef Q_OS_WIN
    return write(stream, &text, nullptr);
#else
    return write(stream, text.toLocal8Bit());
#endif
}

std::optional<QString> console::writeUtf8(Stream stream, const QByteArray &bytes) {
#ifdef Q_OS_WIN
    return write(stream, nullptr, &bytes);
#else
    return write(stream, bytes);
#endif
}
