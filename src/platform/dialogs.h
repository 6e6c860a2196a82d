// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <memory>
#include <optional>

class QWidget;

// Every box and dialog the program shows goes through this interface, so that
// the form does not care whether a person or a test answers.
class Dialogs : public std::enable_shared_from_this<Dialogs> {
public:
    virtual ~Dialogs() = default;

    // The dialogs a window of its own asks through. The real boxes belong to
    // the window that asks, or they would come up over the form, which stays
    // on top, and hide the window behind it: they are made anew over it.
    // Others answer for every window alike and serve it themselves.
    virtual std::shared_ptr<Dialogs> forWindow(QWidget *window) {
        Q_UNUSED(window);
        return shared_from_this();
    }

    // A plain message with one OK button and the application's title.
    virtual void message(const QString &text) = 0;
    // The same with the information icon: something the user should know
    // that is no failure and asks nothing.
    virtual void information(const QString &text) = 0;
    // A question of the information kind with the buttons "Ano" and "Ne",
    // "Ano" the default. True when the answer is "Ano".
    virtual bool question(const QString &text) = 0;
    // A question whose careful answer is "Ne": the warning kind, "Ne" the
    // default, so that Enter keeps what is there. True when the answer is
    // "Ano".
    virtual bool warningQuestion(const QString &text) = 0;
    // A question that may also be called off: "Ano", "Ne" and "Zrušit", "Ano"
    // the default; Escape or the box's close button call it off.
    enum class Choice { Yes, No, Cancel };
    virtual Choice questionWithCancel(const QString &text) = 0;
    // The error box of a failed handler; the text already carries its full stop.
    virtual void error(const QString &text) = 0;
    // The open-file dialog: the chosen path, or nothing when cancelled. The
    // path need not exist.
    virtual std::optional<QString> openFile(const QString &filterName, const QString &pattern,
                                            const QString &directory) = 0;
    // The save-file dialog, starting in the directory with the suggested
    // name: the chosen path, or nothing when cancelled. A file that exists is
    // replaced only after the dialog's own question.
    virtual std::optional<QString> saveFile(const QString &filterName, const QString &pattern,
                                            const QString &directory,
                                            const QString &suggestedName) = 0;
};
