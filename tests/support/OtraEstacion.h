// Another workstation's own connection to a test store, beside the
// program's, kept open across statements: it takes locks the program's
// units must wait for.
#pragma once

#include "TestStore.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

struct OtraEstacion {
    const QString nombre = QStringLiteral("otra_estacion");
    QSqlDatabase db;
    explicit OtraEstacion(const teststore::Target& t)
    {
        if (t.database.isEmpty()) {
            db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nombre);
            db.setDatabaseName(t.sqlitePath);
        } else {
            db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), nombre);
            db.setHostName(teststore::serverHost());
            db.setPort(teststore::serverPort());
            db.setUserName(QStringLiteral("root"));
            db.setDatabaseName(t.database);
        }
        db.open();
    }
    ~OtraEstacion()
    {
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(nombre);
    }
    OtraEstacion(const OtraEstacion&) = delete;
    OtraEstacion& operator=(const OtraEstacion&) = delete;
    bool exec(const QString& sql)
    {
        QSqlQuery q(db);
        return q.exec(sql);
    }
    // A unit of its own that holds article A1's row until it commits or
    // rolls back.
    bool tomarA1()
    {
        return exec(teststore::mariadb() ? QStringLiteral("START TRANSACTION") : QStringLiteral("BEGIN IMMEDIATE"))
               && exec(QStringLiteral("UPDATE ARTICULOS SET cantidad = 5 WHERE codigo_art = 'A1'"));
    }
};
