#include "sheet/prazd.h"

#include <QApplication>

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Protokol"));
    QApplication::setApplicationDisplayName(QStringLiteral("Protokol"));
    auto *form = new TForm1;
    form->showAndStart();
    return QApplication::exec();
}
