/*
 * Makes paths that are not devices for the port tests, one per kind named in the test rows, and
 * describes what lies at a path as bytes that differ when its existence, kind, entries or contents
 * differ.
 */
#include "Puertos.h"

namespace puertos {

QByteArray huella(const QString& ruta)
{
    const QFileInfo fi(ruta);
    if (!fi.exists())
        return "nada";
    if (fi.isDir())
        return "carpeta: " + QDir(ruta).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).join(' ').toUtf8();
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        return "ilegible";
    // Both size and full contents go in, so any rewrite with other bytes gives another result.
    return "archivo de " + QByteArray::number(fi.size()) + " bytes: " + f.readAll();
}

QString puertoNoDispositivo(const QString& tipo, const QTemporaryDir& dir, const teststore::Target& t)
{
    if (tipo == QStringLiteral("almacén")) {
        // A SQLite target already has its file; any other gets a new store in dir, made only when
        // none is there yet.
        if (!t.sqlitePath.isEmpty())
            return t.sqlitePath;
        const QString ruta = dir.filePath(QStringLiteral("Inventario.qln"));
        QString error;
        if (!QFileInfo::exists(ruta) && !tarvikdb::createSqliteStore(ruta, &error))
            teststore::fail(QStringLiteral("Store file not created: ") + error);
        return ruta;
    }
    if (tipo == QLatin1String("archivo")) {
        const QString ruta = dir.filePath(QStringLiteral("notas.txt"));
        QFile f(ruta);
        if (!f.open(QIODevice::WriteOnly) || f.write("Pedido de cemento: 40 sacos\n") < 0)
            teststore::fail(QStringLiteral("Cannot write ") + ruta);
        return ruta;
    }
    if (tipo == QLatin1String("carpeta")) {
        const QString ruta = dir.filePath(QStringLiteral("carpeta"));
        QFile f(ruta + QStringLiteral("/dentro.txt"));
        // mkpath comes first so the folder exists before dentro.txt is created, leaving it one
        // empty file.
        if (!QDir().mkpath(ruta) || !f.open(QIODevice::WriteOnly))
            teststore::fail(QStringLiteral("Cannot make ") + ruta);
        return ruta;
    }
    // Any other kind, the row "nada" among them, gets a path under dir that is never created.
    return dir.filePath(QStringLiteral("no/hay/puerto"));
}

void filasNoDispositivo()
{
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QString>("razon");
    // Each tipo but "nada" names a branch of puertoNoDispositivo.
    QTest::newRow("almacén") << "almacén"
                             << "es un archivo común, no un dispositivo";
    QTest::newRow("archivo") << "archivo"
                             << "es un archivo común, no un dispositivo";
    QTest::newRow("carpeta") << "carpeta"
                             << "es una carpeta, no un dispositivo";
    QTest::newRow("no existe") << "nada"
                               << "no existe";
}

}  // namespace puertos
