// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "protocol/gridmodel.h"
#include "protocol/header.h"
#include "protocol/protocolsheet.h"
#include "storage/protocollayout.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// The protocol file as a save writes it: the layout of protocollayout.h, in
// Windows-1250, each line ended by CR LF.
namespace protocolfile {

// The protocol's name: year text + month as two digits + "_" + station
// number text, e.g. "202303_034". Year and station number are taken as typed,
// blanks included. Throws ProtokolError when the month is not a whole number
// (the conversion error).
QString protocolName(const ProtocolHeader &header);

// The name the protocol is saved under: its name + ".csv". Throws
// ProtokolError as protocolName does, or when the result is not a plain file
// name.
QString fileName(const ProtocolHeader &header);

// The title of the protocol's page as a document (a PDF's title):
// "Protokol " + its name. Throws ProtokolError as protocolName does.
QString documentTitle(const ProtocolHeader &header);

// Throws ProtokolError when the name would not stay a single entry of the
// program's directory: empty, "." or "..", or holding "/", "\" or a control
// character.
void checkPlainFileName(const QString &name);

// The 37 lines, without line ends, from the texts as the form holds them.
QStringList lines(const ProtocolHeader &header, const HeaderLabels &labels, const GridModel &grid);

// Throws ProtokolError naming the first value (in file order) that the file
// could not give back: one holding ";", a line break, or a character that
// Windows-1250 lacks. Checked are the header values, the label texts and every
// grid cell. A line longer than MaxLineBytes (textlines.h), which no reader
// would take back, is refused too, naming its longest value.
void checkValues(const ProtocolHeader &header, const HeaderLabels &labels, const GridModel &grid);

// The file's bytes: every line in Windows-1250 followed by CR LF, no byte
// order mark.
QByteArray encodeLines(const QStringList &lines);

// Everything a save needs before it asks the user anything: the name and the
// bytes. Throws, in this order, the month conversion error, a bad name, a
// value the file could not hold.
struct Prepared {
    QString fileName;
    QByteArray bytes;
};
Prepared prepare(const ProtocolHeader &header, const HeaderLabels &labels, const GridModel &grid);
// The same for the protocol being edited.
Prepared prepare(const ProtocolSheet &sheet);

// The place of a protocol file in the program's directory.
QString filePath(const QString &directory, const QString &fileName);

} // namespace protocolfile
