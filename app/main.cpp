#include "editor/form1.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    app.setWindowIcon(QIcon(":/icon.png"));
    Form1 window;
    window.move(0, 0);
    window.show();
    return app.exec();
}
