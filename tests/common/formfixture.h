// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/controls.h"
#include "common/scripteddialogs.h"
#include "sheet/prazd.h"
#include "sheet/stringgrid.h"

#include <QDir>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

// The question the form asks before it saves, as the scripted dialogs record it.
inline const QString SaveQuestion =
    QStringLiteral("question: Je vše správně zadáno?  Chceš uložit?  ");

// The question "Oprava" asks first while the sheet has unsaved changes.
inline const QString ReopenQuestion =
    QStringLiteral("choice: Protokol není uložen. Uložit před otevřením jiného protokolu?");

// A started protocol form whose protocol folder is a fresh temporary
// directory, answering its boxes through a script.
class FormFixture {
public:
    FormFixture() : dialogs(std::make_shared<ScriptedDialogs>()) {}
    ~FormFixture() { delete form; }
    FormFixture(const FormFixture &) = delete;
    FormFixture &operator=(const FormFixture &) = delete;

    // Creates and starts the form; false when the temporary directory could
    // not be made or the window never became active.
    [[nodiscard]] bool start() { return dir.isValid() && startIn(dir.path()); }

    // The same for a form whose protocol folder is another directory.
    [[nodiscard]] bool startIn(const QString &directory) {
        form = new TForm1(directory, dialogs);
        form->showAndStart();
        if (!QTest::qWaitForWindowExposed(form))
            return false;
        form->activateWindow();
        return QTest::qWaitForWindowActive(form);
    }

    GridModel &cells() { return form->sheet().grid(); }
    const QString &cell(int column, int row) { return cells().text(column, row); }
    QString path(const QString &name) const { return dir.filePath(name); }

    QTemporaryDir dir;
    std::shared_ptr<ScriptedDialogs> dialogs;
    QPointer<TForm1> form;
};
