#include "platform/cp1250.h"
#include "platform/czechqt.h"
#include "platform/error.h"
#include "sheet/prazd.h"

#include <QApplication>
#include <QMessageBox>

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    // The name is the boxes' title. No display name: Qt would append it to
    // every window's title ("Legenda — Protokol").
    QApplication::setApplicationName(QStringLiteral("Protokol"));

    // Qt's own dialogs (the open-file dialog above all) speak Czech like the
    // rest of the program, also on a desktop set to another language.
    useCzechForQt();

    // Without the Windows-1250 converter every file would be written wrong:
    // better not to start at all.
    try {
        cp1250::requireAvailable();
    } catch (const ProtokolError &e) {
        QMessageBox::critical(nullptr, QApplication::applicationDisplayName(),
                              errorReportText(e.message()));
        return 1;
    }

    auto *form = new TForm1;
    form->showAndStart();
    return QApplication::exec();
}
