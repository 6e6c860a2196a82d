// The program's own start-up, as in src/app/main.cpp, ended as soon as the
// protocol grid has been painted for the first time.
#include "firstpaint.h"
#include "sheet/prazd.h"
#include "sheet/stringgrid.h"

#include <QApplication>

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Protokol"));
    auto *form = new TForm1;
    // The grid is the form's largest part; the header controls and the save
    // button are painted in the same pass, which ends before the quit.
    new QuitAfterFirstPaint(form->StringGrid1->viewport());
    failIfNeverPainted();
    form->showAndStart();
    return QApplication::exec();
}
