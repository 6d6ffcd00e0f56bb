// Prints the MIME type the desktop's shared MIME database gives each file, by name and content,
// as a file manager asks it on a double-click: "FILE<TAB>TYPE" a line.
#include <QCoreApplication>
#include <QMimeDatabase>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QMimeDatabase database;
    for (int i = 1; i < argc; ++i) {
        const QString type = database.mimeTypeForFile(QString::fromLocal8Bit(argv[i])).name();
        std::printf("%s\t%s\n", argv[i], type.toUtf8().constData());
    }
    return 0;
}
