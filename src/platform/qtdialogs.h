// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/dialogs.h"

#include <QPointer>
#include <QWidget>

// The real boxes: QMessageBox with the application's title and Czech buttons,
// and Qt's own open-file dialog.
class QtDialogs : public Dialogs {
public:
    explicit QtDialogs(QWidget *parent = nullptr) : m_parent(parent) {}

    // Makes a separate object whose boxes belong to the given window; this one keeps its own
    // parent.
    std::shared_ptr<Dialogs> forWindow(QWidget *window) override {
        return std::make_shared<QtDialogs>(window);
    }

    void message(const QString &text) override;
    void information(const QString &text) override;
    bool question(const QString &text) override;
    bool warningQuestion(const QString &text) override;
    Choice questionWithCancel(const QString &text) override;
    void error(const QString &text) override;
    std::optional<QString> openFile(const QString &filterName, const QString &pattern,
                                    const QString &directory) override;
    std::optional<QString> saveFile(const QString &filterName, const QString &pattern,
                                    const QString &directory,
                                    const QString &suggestedName) override;

private:
    // Becomes null when the widget is destroyed, so a later box opens without a parent instead of
    // using a dangling pointer.
    QPointer<QWidget> m_parent;
};
