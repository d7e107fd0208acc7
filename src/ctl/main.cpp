// ambarctl: the administrator's command-line tool.
#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    out << "ambarctl — Ambar administrator's tool\n"
           "usage: ambarctl eval 'EXPR'\n";
    return 0;
}
