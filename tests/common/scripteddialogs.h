// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/dialogs.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// Dialogs answered by the test: every box is recorded as "kind: text", each
// question takes the next scripted answer (an unscripted question is answered
// "Ne" and recorded as such), and the open-file dialog returns the next
// scripted choice (cancel when none is left).
class ScriptedDialogs : public Dialogs {
public:
    QStringList shown;
    QList<bool> answers;
    QList<std::optional<QString>> files;
    // Runs with the chosen path before the dialog returns it.
    std::function<void(const QString &)> afterChoice;
    // The answers of the save-file dialog: a path, or nothing for "Zrušit".
    QList<std::optional<QString>> saveChoices;
    int unscriptedQuestions = 0;
    // The answers of the questions that may be called off; an unscripted one
    // is called off ("Zrušit") and counted with the unscripted questions.
    QList<Dialogs::Choice> choices;

    void message(const QString &text) override { shown << QStringLiteral("message: ") + text; }
    void information(const QString &text) override {
        shown << QStringLiteral("information: ") + text;
    }
    bool question(const QString &text) override {
        return nextAnswer(QStringLiteral("question: ") + text);
    }
    // Recorded apart from the routine questions, answered alike.
    bool warningQuestion(const QString &text) override {
        return nextAnswer(QStringLiteral("warning question: ") + text);
    }
    Choice questionWithCancel(const QString &text) override {
        shown << QStringLiteral("choice: ") + text;
        if (choices.isEmpty()) {
            ++unscriptedQuestions;
            return Choice::Cancel;
        }
        return choices.takeFirst();
    }
    void error(const QString &text) override { shown << QStringLiteral("error: ") + text; }
    std::optional<QString> openFile(const QString &filterName, const QString &pattern,
                                    const QString &directory) override {
        shown << QStringLiteral("open: %1|%2|%3").arg(filterName, pattern, directory);
        if (files.isEmpty())
            return std::nullopt;
        std::optional<QString> choice = files.takeFirst();
        if (choice && afterChoice)
            afterChoice(*choice);
        return choice;
    }
    std::optional<QString> saveFile(const QString &filterName, const QString &pattern,
                                    const QString &directory,
                                    const QString &suggestedName) override {
        shown << QStringLiteral("save: %1|%2|%3|%4")
                     .arg(filterName, pattern, directory, suggestedName);
        if (saveChoices.isEmpty())
            return std::nullopt;
        return saveChoices.takeFirst();
    }

private:
    bool nextAnswer(const QString &box) {
        shown << box;
        if (answers.isEmpty()) {
            ++unscriptedQuestions;
            return false;
        }
        return answers.takeFirst();
    }
};
