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

// A started protocol form in a fresh temporary directory, which is the
// directory the program starts in, answering its boxes through a script.
class FormFixture {
public:
    FormFixture() : m_oldDir(QDir::currentPath()) {
        QDir::setCurrent(dir.path());
        dialogs = std::make_shared<ScriptedDialogs>();
    }
    ~FormFixture() {
        delete form;
        QDir::setCurrent(m_oldDir);
    }
    FormFixture(const FormFixture &) = delete;
    FormFixture &operator=(const FormFixture &) = delete;

    // Creates and starts the form; false when the window never became active.
    [[nodiscard]] bool start() {
        form = new TForm1(dialogs);
        form->showAndStart();
        if (!QTest::qWaitForWindowExposed(form))
            return false;
        form->activateWindow();
        return QTest::qWaitForWindowActive(form);
    }

    // The same for a form started in another directory.
    [[nodiscard]] bool startIn(const QString &directory) {
        QDir::setCurrent(directory);
        return start();
    }

    GridModel &cells() { return control<StringGrid>(form, "StringGrid1")->cells(); }
    const QString &cell(int column, int row) { return cells().text(column, row); }
    QString path(const QString &name) const { return dir.filePath(name); }

    QTemporaryDir dir;
    std::shared_ptr<ScriptedDialogs> dialogs;
    QPointer<TForm1> form;

private:
    QString m_oldDir;
};
