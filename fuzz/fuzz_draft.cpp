// SPDX-License-Identifier: GPL-3.0-or-later
// The draft of an unsaved sheet on any bytes: it is either refused with a
// Czech reason or read as a whole sheet, and a draft read is written and read
// back unchanged.

#include "fuzzcheck.h"

#include "platform/error.h"
#include "storage/draftformat.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    Draft draft;
    try {
        draft = parseDraft(bytes);
    } catch (const ProtokolError &e) {
        FUZZ_CHECK(!e.message().isEmpty());
        return 0;
    }
    FUZZ_CHECK(!draft.folder.isEmpty());
    FUZZ_CHECK(draft.written.isValid());
    FUZZ_CHECK(draft.sheet.daysInMonth >= 28 && draft.sheet.daysInMonth <= 31);

    const Draft again = parseDraft(draftBytes(draft));
    FUZZ_CHECK_EQUAL(again.folder, draft.folder);
    // Whole seconds are written: a time read with a fraction loses it.
    FUZZ_CHECK(again.written == draft.written.addMSecs(-draft.written.toUTC().time().msec()));
    FUZZ_CHECK(again.sheet.header.values == draft.sheet.header.values);
    FUZZ_CHECK_EQUAL(static_cast<long long>(again.sheet.daysInMonth),
                     static_cast<long long>(draft.sheet.daysInMonth));
    FUZZ_CHECK(again.sheet.rows == draft.sheet.rows);
    return 0;
}
