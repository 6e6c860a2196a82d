// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qtdialogs.h"

#include <QApplication>
#include <QDateTime>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

namespace {

// Qt's file dialog writes sizes and dates in the system's regional format
// whatever the default locale: in an otherwise Czech dialog they would read
// "1.03 KiB" and "16 Dec". This shows them the Czech way.
class CzechFileDetails : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex &index, int role) const override {
        enum { SizeColumn = 1, DateColumn = 3 };
        const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
        if (role != Qt::DisplayRole || !files ||
            (index.column() != SizeColumn && index.column() != DateColumn))
            return QIdentityProxyModel::data(index, role);
        const QModelIndex source = mapToSource(index);
        const QLocale czech(QLocale::Czech, QLocale::Czechia);
        if (index.column() == SizeColumn)
            return files->isDir(source) ? QString() : czech.formattedDataSize(files->size(source));
        return czech.toString(files->lastModified(source), QLocale::ShortFormat);
    }
};

// Runs the box or dialog where the user sees it. Of a window, it is that
// window's transient child, which the window manager keeps above it, and it
// stays on top where the window does, so that no window of ours that stays on
// top comes over it. With no window of ours behind it (a start that fails,
// before any form is shown), it stays on top like the form and asks for the
// focus: the form of another start, which stays on top, would hide it
// otherwise, and the keys would go to a box nobody sees.
int execInSight(QDialog &dialog) {
    const QWidget *owner = dialog.parentWidget() ? dialog.parentWidget()->window() : nullptr;
    const bool alone = !owner || !owner->isVisible();
    if (alone || owner->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
        dialog.setWindowFlag(Qt::WindowStaysOnTopHint);
    if (alone) {
        // Once shown, inside its own event loop.
        QTimer::singleShot(0, &dialog, [&dialog] {
            dialog.raise();
            dialog.activateWindow();
        });
    }
    return dialog.exec();
}

// The buttons' texts carry access keys: in a box Alt+N, and N alone, answer
// "Ne" as they do in Qt's own boxes.
const QString OkText = QStringLiteral("&OK");
const QString YesText = QStringLiteral("&Ano");
const QString NoText = QStringLiteral("&Ne");
const QString CancelText = QStringLiteral("&Zrušit");

// The text as a box shows it. QMessageBox wraps only at spaces, and a long
// name (a path, a file named from a 300-character station number) would make
// a box wider than the screen or be cut off: a word longer than a box's line
// gets a zero-width space after each "/", "\\", "_" and "-", and every
// BreakEvery characters where none of those comes. Only the box shows this;
// what is written to files or the terminal never passes here.
QString wrappable(const QString &text) {
    constexpr qsizetype LongWord = 40;
    constexpr qsizetype BreakEvery = 30;
    constexpr QChar ZeroWidthSpace(0x200B);
    QString shown;
    shown.reserve(text.size());
    qsizetype wordStart = 0;
    while (wordStart < text.size()) {
        qsizetype wordEnd = wordStart;
        while (wordEnd < text.size() && !text[wordEnd].isSpace())
            ++wordEnd;
        const QStringView word = QStringView(text).sliced(wordStart, wordEnd - wordStart);
        if (word.size() <= LongWord) {
            shown += word;
        } else {
            qsizetype sinceBreak = 0;
            for (qsizetype i = 0; i < word.size(); ++i) {
                const QChar c = word[i];
                shown += c;
                ++sinceBreak;
                const bool last = i + 1 == word.size();
                if (!last && (c == u'/' || c == u'\\' || c == u'_' || c == u'-' ||
                              sinceBreak >= BreakEvery)) {
                    shown += ZeroWidthSpace;
                    sinceBreak = 0;
                }
            }
        }
        qsizetype next = wordEnd;
        while (next < text.size() && text[next].isSpace())
            ++next;
        shown += QStringView(text).sliced(wordEnd, next - wordEnd);
        wordStart = next;
    }
    return shown;
}

// A box with one "OK" button.
void showWithOk(QMessageBox::Icon icon, const QString &text, QWidget *parent) {
    QMessageBox box(icon, QApplication::applicationDisplayName(), wrappable(text),
                    QMessageBox::NoButton, parent);
    QPushButton *ok = box.addButton(OkText, QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    execInSight(box);
}

} // namespace

void QtDialogs::message(const QString &text) {
    showWithOk(QMessageBox::NoIcon, text, m_parent);
}

void QtDialogs::information(const QString &text) {
    showWithOk(QMessageBox::Information, text, m_parent);
}

bool QtDialogs::question(const QString &text) {
    QMessageBox box(QMessageBox::Information, QApplication::applicationDisplayName(),
                    wrappable(text), QMessageBox::NoButton, m_parent);
    QPushButton *yes = box.addButton(YesText, QMessageBox::YesRole);
    box.addButton(NoText, QMessageBox::NoRole);
    box.setDefaultButton(yes);
    execInSight(box);
    return box.clickedButton() == yes;
}

bool QtDialogs::warningQuestion(const QString &text) {
    QMessageBox box(QMessageBox::Warning, QApplication::applicationDisplayName(), wrappable(text),
                    QMessageBox::NoButton, m_parent);
    QPushButton *yes = box.addButton(YesText, QMessageBox::YesRole);
    QPushButton *no = box.addButton(NoText, QMessageBox::NoRole);
    box.setDefaultButton(no);
    box.setEscapeButton(no);
    execInSight(box);
    return box.clickedButton() == yes;
}

Dialogs::Choice QtDialogs::questionWithCancel(const QString &text) {
    QMessageBox box(QMessageBox::Question, QApplication::applicationDisplayName(), wrappable(text),
                    QMessageBox::NoButton, m_parent);
    QPushButton *yes = box.addButton(YesText, QMessageBox::YesRole);
    QPushButton *no = box.addButton(NoText, QMessageBox::NoRole);
    QPushButton *cancel = box.addButton(CancelText, QMessageBox::RejectRole);
    box.setDefaultButton(yes);
    box.setEscapeButton(cancel);
    execInSight(box);
    if (box.clickedButton() == yes)
        return Choice::Yes;
    return box.clickedButton() == no ? Choice::No : Choice::Cancel;
}

void QtDialogs::error(const QString &text) {
    showWithOk(QMessageBox::Critical, text, m_parent);
}

namespace {

// Qt's file dialog as both of ours start: Czech details, wide enough for the
// names and the columns, in the directory, showing the one kind of file.
void prepareFileDialog(QFileDialog &dialog, const QString &filterName, const QString &pattern,
                       const QString &directory) {
    dialog.setProxyModel(new CzechFileDetails(&dialog));
    dialog.resize(dialog.size().expandedTo(QSize(760, 460)));
    dialog.setDirectory(directory);
    dialog.setNameFilter(filterName + QStringLiteral(" (") + pattern + u')');
    dialog.setFileMode(QFileDialog::AnyFile);
}

std::optional<QString> chosenFile(QFileDialog &dialog) {
    if (execInSight(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

} // namespace

std::optional<QString> QtDialogs::openFile(const QString &filterName, const QString &pattern,
                                           const QString &directory) {
    QFileDialog dialog(m_parent);
    prepareFileDialog(dialog, filterName, pattern, directory);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // A typed name that does not exist has to reach the caller, which tells
    // the user so in its own words.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    return chosenFile(dialog);
}

std::optional<QString> QtDialogs::saveFile(const QString &filterName, const QString &pattern,
                                           const QString &directory, const QString &suggestedName) {
    QFileDialog dialog(m_parent);
    prepareFileDialog(dialog, filterName, pattern, directory);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(pattern.mid(pattern.lastIndexOf(u'.') + 1));
    dialog.selectFile(suggestedName);
    return chosenFile(dialog);
}
