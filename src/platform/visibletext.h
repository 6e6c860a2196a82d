// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/textencoding.h"

#include <QByteArrayView>
#include <QString>
#include <QStringView>

// What a message quotes of a file, its name or a line of it, as it may be
// shown on a terminal or in a box. A name or a line may hold any character:
// an escape sequence written raw would colour the terminal, retitle it or
// clear it, and a NUL would end the message where a C string is made of it.

// The text with every control character, C0 (U+0000 to U+001F, the tab and
// the line ends among them), DEL (U+007F) and C1 (U+0080 to U+009F), written
// as "\x" and two lower-case hex digits: ESC is "\x1b". Every other character
// stays, the backslash too: a quoted name or line is read, never parsed
// back, and a Windows path ("C:\Protokoly\...") keeps its look.
QString visibleText(QStringView text);

// A line of a file as the file's encoding reads it, shown as visibleText
// shows it. A byte that is no character of the encoding, as in UTF-8 cut
// short or in a lone continuation byte, is "\x" and its hex digits rather
// than U+FFFD, so that the message tells what the byte was; Windows-1250 has
// a character for every byte, its five undefined ones being C1 controls.
QString visibleLine(QByteArrayView bytes, TextEncoding encoding);
