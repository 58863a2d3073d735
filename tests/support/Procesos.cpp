/*
 * Reads a child's store back from its command line, and runs system commands for their output.
 */
#include "Procesos.h"

namespace procesos {

teststore::Target DestinoDeArgumentos(const QStringList& args)
{
    teststore::Target t;
    // Argument 1 holds the option, so the store's four fields are arguments 2 to 5.
    t.provider = args.value(2);
    t.connectionString = args.value(3);
    t.sqlitePath = args.value(4);
    t.database = args.value(5);
    return t;
}

QString Ejecutar(const QString& programa, const QStringList& argumentos, bool* ok)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(programa, argumentos);
    // A command still running after 120000 ms leaves ok false.
    const bool terminado = p.waitForFinished(120000);
    if (ok)
        *ok = terminado && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    return QString::fromLocal8Bit(p.readAll()).trimmed();
}

}  // namespace procesos
